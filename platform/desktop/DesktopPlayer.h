#pragma once
// The game in a window: a resizable (or full-screen) window with the canvas letterboxed in it,
// decoded clips with sound, mouse, touch and keyboard, on a real clock with vsync.

#include <ostream>
#include <string>

#include "platform/engine/Engine.h"

namespace tp::desktop {

struct WindowOptions {
    bool fullscreen = false;
    std::string metricsFile;  // empty: no metrics
    std::string fontFile;     // the labels' font
};

// True when the environment names a display (X11 or Wayland) a window could open on.
bool DisplayNamed();
// The one line that says there is no display and how to play headless.
extern const char* const kNoDisplayMessage;

// Exit code 1 when there is no display to open a window on (one line says how to play
// headless); otherwise plays the opened build order from boot until the player quits.
int PlayInWindow(Engine& engine, const WindowOptions& options, std::ostream& err);

}  // namespace tp::desktop
