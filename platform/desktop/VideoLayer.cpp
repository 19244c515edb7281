#include "platform/desktop/VideoLayer.h"

namespace tp::desktop {

VideoLayer::~VideoLayer() {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
}

bool VideoLayer::Show(const video::ClipSource* source, const video::Picture& picture) {
    if (picture.width <= 0 || picture.height <= 0 || picture.planes[0] == nullptr) return false;
    if (shown_ && source == source_ && picture.number == number_ && picture.planes[0] == plane_)
        return true;
    if (texture_ == nullptr || picture.width != width_ || picture.height != height_) {
        if (texture_ != nullptr) SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_IYUV, SDL_TEXTUREACCESS_STREAMING,
                                     picture.width, picture.height);
        width_ = picture.width;
        height_ = picture.height;
        if (texture_ == nullptr) {
            shown_ = false;
            return false;
        }
    }
    if (SDL_UpdateYUVTexture(texture_, nullptr, picture.planes[0], picture.pitches[0],
                             picture.planes[1], picture.pitches[1], picture.planes[2],
                             picture.pitches[2]) != 0) {
        shown_ = false;
        return false;
    }
    shown_ = true;
    ++uploads_;
    source_ = source;
    number_ = picture.number;
    plane_ = picture.planes[0];
    return true;
}

void VideoLayer::Draw(const SDL_Rect& dst) {
    if (!shown_ || texture_ == nullptr || dst.w <= 0 || dst.h <= 0) return;
    SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
}

}  // namespace tp::desktop
