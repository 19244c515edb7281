#pragma once
// Headless drawing: every frame of a virtual-clock run drawn with the window's drawing code
// into an off-screen surface by SDL's software renderer (no display needed), with clips
// decoded exactly at the virtual time; the current frame can be saved as a PNG.

#include <memory>
#include <string>

#include "platform/engine/Engine.h"

namespace tp::desktop {

class OffscreenRender {
public:
    // Neither copied nor moved: the engine's frame hook points at it.
    OffscreenRender();
    ~OffscreenRender();

    // Sets up the surface and the decoded clips on an engine that has not booted yet, and draws
    // after each of its frames. False with a reason when it cannot.
    bool Attach(Engine& engine, const std::string& fontFile, const std::string& metricsFile,
                std::string& error);
    // Writes the last frame drawn as a PNG; false with a reason naming the file.
    bool Screenshot(const std::string& file, std::string& error);
    // Presses a key by name (Escape, Enter, Space, Tab, Up, Down, Left, Right, C, M) as the
    // player would. The player's input joins the drawing from the first key on, so runs that
    // press none draw as before.
    bool Key(const std::string& name, std::string& error);
    // Whether the metrics file, if any, took every line; false with a reason naming it.
    bool CheckMetrics(std::string& error);

private:
    struct Parts;
    void DrawFrame();
    std::unique_ptr<Parts> parts_;
};

}  // namespace tp::desktop
