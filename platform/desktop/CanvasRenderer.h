#pragma once
// Shows the session's frames with SDL: uploads the clip's picture and renders the draw list over
// it. The same drawing serves the window and the off-screen renderer of headless runs.

#include <SDL.h>

#include <string>

#include "platform/desktop/ImageCache.h"
#include "platform/desktop/ShapeCache.h"
#include "platform/desktop/TextCache.h"
#include "platform/desktop/VideoLayer.h"
#include "platform/frontend/FrontEndSession.h"

namespace tp::desktop {

class CanvasRenderer : public frontend::FrameTarget {
public:
    // A window's renderer presents each frame. A software renderer drawing into `surface`
    // (from SDL_CreateSoftwareRenderer) only finishes drawing it.
    CanvasRenderer(SDL_Renderer* renderer, std::string fontPath, std::string contentRoot,
                   SDL_Surface* surface = nullptr);

    frontend::TextMeasure& measure() override { return text_; }
    bool ReadyPicture(const frontend::ClipOnScreen& clip, frontend::PictureShown& shape,
                      int& frame) override;
    void ForgetPicture() override { video_.Forget(); }
    bool pictureChanged() const override { return video_.identity() != lastPicture_; }
    void Render(const frontend::DrawList& list) override;
    void Present() override;

private:
    SDL_Renderer* renderer_;
    TextCache text_;
    ShapeCache shapes_;
    VideoLayer video_;
    ImageCache images_;
    std::string contentRoot_;
    SDL_Surface* surface_;
    unsigned long lastPicture_ = 0;
};

}  // namespace tp::desktop
