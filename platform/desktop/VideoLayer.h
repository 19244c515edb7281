#pragma once
// The clip on screen. A 4:2:0 picture goes to an IYUV texture that takes the decoder's planes as
// they are, and the renderer converts its colours in the picture's own matrix and range (a new
// texture when they change, as GPU renderers fix them when a texture is made); an RGB
// picture goes to an RGB texture. The CPU copies only when a new frame is due. The picture is
// drawn in its display shape: turned, mirrored and stretched as the clip says.

#include <SDL.h>

#include "platform/video/ClipSource.h"

namespace tp::desktop {

class VideoLayer {
public:
    explicit VideoLayer(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~VideoLayer();
    VideoLayer(const VideoLayer&) = delete;
    VideoLayer& operator=(const VideoLayer&) = delete;

    // Uploads the picture unless it is the one shown already. False when it cannot be shown.
    bool Show(const video::ClipSource* source, const video::Picture& picture);
    // Draws the last picture shown into dst (pixels), which has its display shape: a turned
    // picture goes in with its sides swapped.
    void Draw(const SDL_Rect& dst);
    void Forget() { shown_ = false; }
    // The size the picture is shown at, turn and pixel aspect applied.
    int width() const { return shape_.width; }
    int height() const { return shape_.height; }
    // Changes whenever another picture is uploaded.
    unsigned long identity() const { return shown_ ? uploads_ : 0; }

private:
    bool MakeTexture(const video::Picture& picture);

    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    int width_ = 0, height_ = 0;
    video::PixelLayout layout_ = video::PixelLayout::Yuv420;
    SDL_YUV_CONVERSION_MODE mode_ = SDL_YUV_CONVERSION_BT601;
    video::DisplayShape shape_;
    bool shown_ = false;
    std::uint64_t source_ = 0;  // the serial of the source shown
    int number_ = -1;
    const std::uint8_t* plane_ = nullptr;
    unsigned long uploads_ = 0;
};

}  // namespace tp::desktop
