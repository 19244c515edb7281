#include "platform/desktop/VideoLayer.h"

namespace tp::desktop {
namespace {

SDL_YUV_CONVERSION_MODE ModeOf(const video::PictureFormat& format) {
    if (format.matrix == video::ColorMatrix::Bt709) return SDL_YUV_CONVERSION_BT709;
    return format.range == video::ColorRange::Full ? SDL_YUV_CONVERSION_JPEG
                                                   : SDL_YUV_CONVERSION_BT601;
}

// The display shape when the picture states none (a source that does not read it).
video::DisplayShape ShapeOf(const video::Picture& picture) {
    video::DisplayShape shape = picture.format.shape;
    if (shape.width <= 0 || shape.height <= 0) shape = {picture.width, picture.height, 0, false};
    return shape;
}

bool HasYuvTextures(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (renderer == nullptr || SDL_GetRendererInfo(renderer, &info) != 0) return false;
    for (Uint32 i = 0; i < info.num_texture_formats; ++i)
        if (info.texture_formats[i] == SDL_PIXELFORMAT_IYUV) return true;
    return false;
}

bool IsSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return renderer != nullptr && SDL_GetRendererInfo(renderer, &info) == 0 &&
           SDL_strcmp(info.name, "software") == 0;
}

}  // namespace

VideoLayer::VideoLayer(SDL_Renderer* renderer, SDL_Surface* target)
    : renderer_(renderer),
      target_(target),
      yuvTextures_(HasYuvTextures(renderer)),
      software_(IsSoftware(renderer)) {}

VideoLayer::~VideoLayer() {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
}

bool VideoLayer::TakesPlanes(const video::Picture& picture) const {
    return picture.format.layout == video::PixelLayout::Yuv420 && yuvTextures_;
}

bool VideoLayer::MakeTexture(const video::Picture& picture) {
    const bool yuv = TakesPlanes(picture);
    const SDL_YUV_CONVERSION_MODE mode = yuv ? ModeOf(picture.format) : mode_;
    if (texture_ != nullptr && picture.width == width_ && picture.height == height_ &&
        picture.format.layout == layout_ && mode == mode_)
        return true;
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    // The conversion mode is one setting for all of SDL: the GPU renderers take it when a
    // texture is made, the software renderer whenever a texture is filled (see Show).
    mode_ = mode;
    SDL_SetYUVConversionMode(mode_);
    texture_ = SDL_CreateTexture(renderer_, yuv ? SDL_PIXELFORMAT_IYUV : SDL_PIXELFORMAT_RGB888,
                                 SDL_TEXTUREACCESS_STREAMING, picture.width, picture.height);
    // The picture covers what it is drawn on; blending it would only cost time. Scaled, it is
    // filtered, as a nearest pixel's picture shimmers.
    if (texture_ != nullptr) {
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
    }
    width_ = picture.width;
    height_ = picture.height;
    layout_ = picture.format.layout;
    return texture_ != nullptr;
}

bool VideoLayer::Show(const video::ClipSource* source, const video::Picture& picture) {
    if (source == nullptr || picture.width <= 0 || picture.height <= 0 ||
        picture.planes[0] == nullptr)
        return false;
    if (shown_ && source->serial() == source_ && picture.number == number_ &&
        picture.planes[0] == plane_) {
        picture_ = picture;
        return true;
    }
    shown_ = false;
    const bool yuv = picture.format.layout == video::PixelLayout::Yuv420;
    if (yuv && (picture.planes[1] == nullptr || picture.planes[2] == nullptr)) return false;
    // The software renderer's picture is converted as it is drawn.
    uploaded_ = !(software_ && yuv && !yuvTextures_);
    if (uploaded_ && (!MakeTexture(picture) || !Upload(picture))) return false;
    picture_ = picture;
    shown_ = true;
    ++uploads_;
    source_ = source->serial();
    number_ = picture.number;
    plane_ = picture.planes[0];
    shape_ = ShapeOf(picture);
    return true;
}

bool VideoLayer::Upload(const video::Picture& picture) {
    const bool yuv = picture.format.layout == video::PixelLayout::Yuv420;
    if (yuv && (picture.planes[1] == nullptr || picture.planes[2] == nullptr)) return false;
    if (!yuv)
        return SDL_UpdateTexture(texture_, nullptr, picture.planes[0], picture.pitches[0]) == 0;
    if (TakesPlanes(picture)) {
        SDL_SetYUVConversionMode(mode_);
        return SDL_UpdateYUVTexture(texture_, nullptr, picture.planes[0], picture.pitches[0],
                                    picture.planes[1], picture.pitches[1], picture.planes[2],
                                    picture.pitches[2]) == 0;
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return false;
    const bool converted = ConvertInto(picture, static_cast<std::uint8_t*>(pixels), pitch,
                                       picture.width, picture.height);
    SDL_UnlockTexture(texture_);
    return converted;
}

bool VideoLayer::ConvertInto(const video::Picture& picture, std::uint8_t* pixels, int pitch,
                             int width, int height) {
    if (!toRgb_) toRgb_ = std::make_unique<video::RgbFromYuv>();
    video::YuvPlanes in;
    in.width = picture.width;
    in.height = picture.height;
    in.matrix = picture.format.matrix;
    in.range = picture.format.range;
    for (int i = 0; i < 3; ++i) {
        in.data[i] = picture.planes[i];
        in.pitches[i] = picture.pitches[i];
    }
    return toRgb_->Convert(in, width, height, pixels, pitch);
}

// The software renderer draws into the window's own pixels, or its target surface's: an upright
// picture with nothing clipping the drawing is converted straight into them, scaled on the way
// where it is drawn at another size, once what is queued beneath it has been drawn.
bool VideoLayer::DrawIntoPixels(const SDL_Rect& dst) {
    if (!software_ || shape_.quarterTurns != 0 || shape_.mirrored ||
        SDL_RenderIsClipEnabled(renderer_))
        return false;
    SDL_Window* window = SDL_RenderGetWindow(renderer_);
    float scaleX = 0, scaleY = 0;
    SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer_, &viewport);
    if ((window == nullptr && target_ == nullptr) || scaleX != 1.0f || scaleY != 1.0f ||
        viewport.x != 0 || viewport.y != 0)
        return false;
    // What is queued beneath the picture is drawn first. A window's renderer takes the window's
    // surface from the same call, which after a resize makes the new one for both.
    if (SDL_RenderFlush(renderer_) != 0) return false;
    SDL_Surface* surface = window != nullptr ? SDL_GetWindowSurface(window) : target_;
    if (surface == nullptr || surface->format->BytesPerPixel != 4 ||
        (surface->format->format != SDL_PIXELFORMAT_RGB888 &&
         surface->format->format != SDL_PIXELFORMAT_ARGB8888) ||
        dst.x < 0 || dst.y < 0 || dst.x + dst.w > surface->w || dst.y + dst.h > surface->h)
        return false;
    // Scaled to an odd size swscale leaves its fast paths for ones several times as slow, so a
    // scaled picture is drawn a pixel narrower or shorter there, beside what lies beneath.
    SDL_Rect to = dst;
    if (to.w != picture_.width || to.h != picture_.height) {
        if (to.w > 1) to.w &= ~1;
        if (to.h > 1) to.h &= ~1;
    }
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    std::uint8_t* at = static_cast<std::uint8_t*>(surface->pixels) +
                       static_cast<std::ptrdiff_t>(to.y) * surface->pitch +
                       static_cast<std::ptrdiff_t>(to.x) * 4;
    const bool drawn = ConvertInto(picture_, at, surface->pitch, to.w, to.h);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return drawn;
}

void VideoLayer::Draw(const SDL_Rect& dst) {
    if (!shown_ || dst.w <= 0 || dst.h <= 0) return;
    if (!uploaded_) {
        if (DrawIntoPixels(dst)) return;
        if (!MakeTexture(picture_) || !Upload(picture_)) return;
        uploaded_ = true;
    }
    if (texture_ == nullptr) return;
    if (shape_.quarterTurns == 0 && !shape_.mirrored) {
        SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
        return;
    }
    // SDL mirrors the texture, then turns it about the middle of the rectangle it is drawn in:
    // a quarter turn draws it in the fitted rectangle with its sides swapped.
    const bool sideways = shape_.quarterTurns % 2 == 1;
    const float x = static_cast<float>(dst.x), y = static_cast<float>(dst.y);
    const float dw = static_cast<float>(dst.w), dh = static_cast<float>(dst.h);
    const float w = sideways ? dh : dw, h = sideways ? dw : dh;
    SDL_FRect to{x + (dw - w) / 2, y + (dh - h) / 2, w, h};
    SDL_RenderCopyExF(renderer_, texture_, nullptr, &to, 90.0 * shape_.quarterTurns, nullptr,
                      shape_.mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
}

}  // namespace tp::desktop
