/*
 * Turns a session's frame into SDL drawing: ReadyPicture uploads the clip's picture, Render runs
 * the draw list over the shared caches, and Present shows or flushes the result. Render also
 * records the picture's identity, against which pictureChanged compares.
 */
#include "platform/desktop/CanvasRenderer.h"

#include <utility>

#include "platform/desktop/DrawListRenderer.h"

namespace tp::desktop {

CanvasRenderer::CanvasRenderer(SDL_Renderer* renderer, std::string fontPath,
                               std::string contentRoot, SDL_Surface* surface)
    : renderer_(renderer),
      text_(renderer, std::move(fontPath)),
      shapes_(renderer),
      video_(renderer, surface),
      images_(renderer),
      contentRoot_(std::move(contentRoot)),
      surface_(surface) {}

bool CanvasRenderer::ReadyPicture(const frontend::ClipOnScreen& clip, frontend::PictureShown& shape,
                                  int& frame) {
    const video::Picture* picture = clip.source->PictureAt(clip.time);
    // On failure the caller's shape and frame number stay untouched.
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
    // SDL may batch draw commands, so without the flush the surface could still lack some of them.
    if (surface_ == nullptr)
        SDL_RenderPresent(renderer_);
    else
        SDL_RenderFlush(renderer_);
}

}  // namespace tp::desktop
