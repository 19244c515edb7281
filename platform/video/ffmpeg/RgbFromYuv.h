#pragma once
// 4:2:0 pictures turned into 32-bit XRGB pixels (SDL's RGB888), in the picture's own matrix and
// range, for a renderer with no YUV textures of its own: the planes go from the decoder's memory
// straight into the texture's or the window's, with no copy of them on the way. A picture drawn
// at another size is scaled first, bilinearly, as planes of that size, then converted.

#include <cstdint>
#include <memory>

#include "platform/video/PictureFormat.h"

namespace tp::video {

struct YuvPlanes {
    int width = 0;
    int height = 0;
    ColorMatrix matrix = ColorMatrix::Bt601;
    ColorRange range = ColorRange::Limited;
    const std::uint8_t* data[3] = {nullptr, nullptr, nullptr};
    int pitches[3] = {0, 0, 0};
};

class RgbFromYuv {
public:
    RgbFromYuv();
    ~RgbFromYuv();
    RgbFromYuv(const RgbFromYuv&) = delete;
    RgbFromYuv& operator=(const RgbFromYuv&) = delete;

    // Writes in.width x in.height pixels to `out`, `outPitch` bytes a row. False when the
    // converter cannot be set up for this size.
    bool Convert(const YuvPlanes& in, std::uint8_t* out, int outPitch);
    // The same, scaled to outWidth x outHeight pixels. Even sizes take swscale's fast paths; an
    // odd one costs several times as much.
    bool Convert(const YuvPlanes& in, int outWidth, int outHeight, std::uint8_t* out, int outPitch);

private:
    struct Converter;
    struct Resizer;
    std::unique_ptr<Converter> converter_;
    std::unique_ptr<Resizer> resizer_;
};

}  // namespace tp::video
