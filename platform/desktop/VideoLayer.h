#pragma once
// The clip on screen. Where the renderer has YUV textures, a 4:2:0 picture goes to an IYUV
// texture that takes the decoder's planes as they are, and the renderer converts its colours in
// the picture's own matrix and range (a new texture when they change, as GPU renderers fix them
// when a texture is made). SDL's software renderer has none: it would copy the planes, convert
// them into a texture of its own and blit that into the window's format, so there the planes are
// converted once, as they are drawn: straight into the pixels drawn on where the picture is
// upright and nothing clips it (the commonest case, which saves the copy of a whole texture a
// frame), scaled first where it is drawn at another size, else into a texture in the window's
// format. An RGB picture goes to an RGB texture. Only a new picture is uploaded. The picture is
// drawn in its display shape: turned, mirrored and stretched as the clip says, and filtered
// bilinearly wherever it is scaled.

#include <SDL.h>

#include <memory>

#include "platform/video/ClipSource.h"
#include "platform/video/ffmpeg/RgbFromYuv.h"

namespace tp::desktop {

class VideoLayer {
public:
    // `target` is the surface a software renderer made by SDL_CreateSoftwareRenderer draws
    // into; a window's renderer needs none.
    explicit VideoLayer(SDL_Renderer* renderer, SDL_Surface* target = nullptr);
    ~VideoLayer();
    VideoLayer(const VideoLayer&) = delete;
    VideoLayer& operator=(const VideoLayer&) = delete;

    // Uploads the picture unless it is the one shown already (the software renderer's at Draw).
    // False when it cannot be shown. The picture's planes stay valid until the frame's Draw.
    bool Show(const video::ClipSource* source, const video::Picture& picture);
    // Draws the picture shown last into dst (pixels), which has its display shape: a turned
    // picture goes in with its sides swapped. Called in the frame Show readied the picture in.
    void Draw(const SDL_Rect& dst);
    void Forget() { shown_ = false; }
    // The size the picture is shown at, turn and pixel aspect applied.
    int width() const { return shape_.width; }
    int height() const { return shape_.height; }
    // Changes whenever another picture is uploaded.
    unsigned long identity() const { return shown_ ? uploads_ : 0; }

private:
    bool MakeTexture(const video::Picture& picture);
    bool Upload(const video::Picture& picture);
    bool ConvertInto(const video::Picture& picture, std::uint8_t* pixels, int pitch, int width,
                     int height);
    bool DrawIntoPixels(const SDL_Rect& dst);
    // Whether this picture goes into the texture as planes the renderer converts.
    bool TakesPlanes(const video::Picture& picture) const;

    SDL_Renderer* renderer_;
    SDL_Surface* target_;
    bool yuvTextures_ = false;                  // the renderer converts YUV itself
    bool software_ = false;                     // SDL's software renderer
    std::unique_ptr<video::RgbFromYuv> toRgb_;  // where it does not
    video::Picture picture_;                    // the picture shown
    bool uploaded_ = false;                     // the texture holds it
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
