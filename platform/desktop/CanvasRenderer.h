#pragma once
// Draws a frame of the game with SDL: brings the clip's picture up to date, has the shared
// front end compose the frame into a draw list, and renders that list. The same drawing serves
// the window and the off-screen renderer of headless runs.

#include <string>

#include <SDL.h>

#include "platform/desktop/ImageCache.h"
#include "platform/desktop/ShapeCache.h"
#include "platform/desktop/TextCache.h"
#include "platform/desktop/VideoLayer.h"
#include "platform/engine/Engine.h"
#include "platform/frontend/AdOverlay.h"
#include "platform/frontend/CanvasView.h"
#include "platform/frontend/DrawList.h"
#include "platform/frontend/FrameComposer.h"
#include "platform/frontend/PictureClock.h"
#include "platform/frontend/PlayerInput.h"

namespace tp::desktop {

struct DrawInput {
    const frontend::PlayerInput* input = nullptr;  // hover, press, focus and editing; none headless
    const frontend::AdOverlay* ads = nullptr;  // the ad screens' buttons, when the networks exist
    double soundLatency = 0;                   // seconds between reading sound and hearing it
    // How long before it is on screen the picture is picked: about half a display frame, so a
    // picture due near a display frame's start shows in that frame, not one later.
    double lookAhead = 0;
    // Leaves the target as it is when nothing on screen changed since the last frame drawn.
    bool skipUnchanged = false;
};

struct DrawStats {
    std::string clip;     // the clip on screen, "" for none
    int frame = -1;       // its frame number
    double decodeMs = 0;  // waiting for and uploading the picture
    double drawMs = 0;    // everything else
    bool drawn = true;    // false when the last frame still stands (nothing to present)
};

class CanvasRenderer {
public:
    CanvasRenderer(SDL_Renderer* renderer, std::string fontPath);
    // Draws into the renderer's target; the caller presents it.
    DrawStats Draw(Engine& engine, const frontend::CanvasView& view, const DrawInput& in);
    // The list the last frame drawn was made of.
    const frontend::DrawList& lastFrame() const { return last_; }

private:
    // Brings the clip's picture up to date; true when there is one to show.
    bool PickVideo(Engine& engine, const DrawInput& in, DrawStats& stats);

    SDL_Renderer* renderer_;
    TextCache text_;
    ShapeCache shapes_;
    VideoLayer video_;
    ImageCache images_;
    frontend::PictureClock clock_;
    frontend::FrameComposer composer_;
    frontend::DrawList frame_;
    frontend::DrawList last_;
    unsigned long lastPicture_ = 0;
    bool haveLast_ = false;
};

}  // namespace tp::desktop
