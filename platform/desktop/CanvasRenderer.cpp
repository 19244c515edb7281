#include "platform/desktop/CanvasRenderer.h"

#include <utility>

#include "platform/desktop/DrawListRenderer.h"

namespace tp::desktop {

CanvasRenderer::CanvasRenderer(SDL_Renderer* renderer, std::string fontPath,
                               std::string contentRoot, Output output)
    : renderer_(renderer),
      text_(renderer, std::move(fontPath)),
      shapes_(renderer),
      video_(renderer),
      images_(renderer),
      contentRoot_(std::move(contentRoot)),
      output_(output) {}

bool CanvasRenderer::ReadyPicture(const frontend::ClipOnScreen& clip, frontend::PictureShown& shape,
                                  int& frame) {
    const video::Picture* picture = clip.source->PictureAt(clip.time);
    if (picture == nullptr || !video_.Show(clip.source, *picture)) return false;
    shape.width = video_.width();
    shape.height = video_.height();
    frame = picture->number;
    return true;
}

void CanvasRenderer::Render(const frontend::DrawList& list) {
    DrawTargets targets{renderer_, text_, shapes_, video_, images_, contentRoot_};
    RenderDrawList(list, targets);
    lastPicture_ = video_.identity();
}

void CanvasRenderer::Present() {
    if (output_ == Output::Window)
        SDL_RenderPresent(renderer_);
    else
        SDL_RenderFlush(renderer_);
}

}  // namespace tp::desktop
