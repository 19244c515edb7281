#pragma once
// How a decoded picture's numbers become the colours and the shape a player sees.

namespace tp::video {

// Planar YUV 4:2:0 (U and V at half the size, rounded up), or one plane of 32-bit pixels in
// native byte order, X R G B from the most significant byte down (what SDL calls RGB888).
enum class PixelLayout { Yuv420, Xrgb };

// The YUV to RGB matrix of a Yuv420 picture.
enum class ColorMatrix { Bt601, Bt709 };

// Limited: Y from 16 to 235, U and V from 16 to 240. Full: all of 0 to 255.
enum class ColorRange { Limited, Full };

// How a picture is shown: mirrored left to right first when `mirrored`, then turned clockwise
// by `quarterTurns` quarter turns, and stretched to width x height (its pixel aspect applied).
struct DisplayShape {
    int width = 0;
    int height = 0;
    int quarterTurns = 0;  // 0 to 3
    bool mirrored = false;
};

struct PictureFormat {
    PixelLayout layout = PixelLayout::Yuv420;
    ColorMatrix matrix = ColorMatrix::Bt601;
    ColorRange range = ColorRange::Limited;
    DisplayShape shape;
};

}  // namespace tp::video
