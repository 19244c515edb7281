#pragma once
// The clip on screen, drawn from an IYUV texture that takes the decoder's planes as they are:
// the renderer converts the colours, the CPU copies only when a new frame is due.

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
    // Draws the last picture shown, stretched to dst (pixels).
    void Draw(const SDL_Rect& dst);
    void Forget() { shown_ = false; }
    // The picture's size in pixels.
    int width() const { return width_; }
    int height() const { return height_; }
    // Changes whenever another picture is uploaded.
    unsigned long identity() const { return shown_ ? uploads_ : 0; }

private:
    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    int width_ = 0, height_ = 0;
    bool shown_ = false;
    const video::ClipSource* source_ = nullptr;
    int number_ = -1;
    const std::uint8_t* plane_ = nullptr;
    unsigned long uploads_ = 0;
};

}  // namespace tp::desktop
