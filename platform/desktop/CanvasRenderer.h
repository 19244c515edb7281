#pragma once
// Draws a frame of the game: the clip on screen, the widgets over it in scene order, then the
// ad screens and the pause screen over everything. The same drawing serves the window and the
// off-screen renderer of headless runs.

#include <memory>
#include <string>

#include <SDL.h>

#include "platform/desktop/CanvasView.h"
#include "platform/desktop/PictureClock.h"
#include "platform/desktop/ShapeCache.h"
#include "platform/desktop/TextCache.h"
#include "platform/desktop/VideoLayer.h"
#include "platform/engine/Engine.h"

namespace tp::desktop {

class PlayerInput;
class AdOverlay;
class OverlayMenu;

struct DrawInput {
    const PlayerInput* input = nullptr;  // hover, press, focus and editing; none headless
    AdOverlay* ads = nullptr;            // the ad screens' buttons, when the networks exist
    double soundLatency = 0;             // seconds between reading sound and hearing it
    // How long before it is on screen the picture is picked: about half a display frame, so a
    // picture due near a display frame's start shows in that frame, not one later.
    double lookAhead = 0;
    // Leaves the target as it is when nothing on screen changed since the last frame drawn.
    bool skipUnchanged = false;
};

struct DrawStats {
    std::string clip;    // the clip on screen, "" for none
    int frame = -1;      // its frame number
    double decodeMs = 0; // waiting for and uploading the picture
    double drawMs = 0;   // everything else
    bool drawn = true;   // false when the last frame still stands (nothing to present)
};

class CanvasRenderer {
public:
    CanvasRenderer(SDL_Renderer* renderer, std::string fontPath);
    // Draws into the renderer's target; the caller presents it.
    DrawStats Draw(Engine& engine, const CanvasView& view, const DrawInput& in);

private:
    struct Paint;
    // Brings the clip's picture up to date; true when there is one to show.
    bool PickVideo(Engine& engine, const DrawInput& in, DrawStats& stats);
    // A digest of everything the frame shows, to tell when it would come out the same.
    std::size_t Signature(Engine& engine, const CanvasView& view, const DrawInput& in,
                          const DrawStats& stats) const;
    void DrawObject(GameObject& object, Paint& paint);
    void DrawAdScreens(Engine& engine, Paint& paint);
    void DrawPause(Paint& paint, OverlayMenu& menu);
    void DrawVolume(Paint& paint, const PlayerInput& input, double now);
    void DrawMenuButtons(Paint& paint, OverlayMenu& menu);

    SDL_Renderer* renderer_;
    TextCache text_;
    ShapeCache shapes_;
    VideoLayer video_;
    PictureClock clock_;
    std::size_t lastSignature_ = 0;
    bool haveLast_ = false;
};

}  // namespace tp::desktop
