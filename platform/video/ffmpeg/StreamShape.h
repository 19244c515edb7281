#pragma once
// The shape a clip is shown in: its coded size, stretched by the sample aspect ratio and turned
// or mirrored as its display matrix says.

#include <cstdint>

#include "platform/video/PictureFormat.h"

struct AVFormatContext;
struct AVStream;
struct AVFrame;

namespace tp::video {

// codedWidth x codedHeight pixels of sarNum:sarDen each (0, or a ratio past 1:10 or 10:1, counts
// as square), transformed by a 3x3 display matrix in FFmpeg's layout (null for none). A turn
// that is not a quarter turn goes to the nearest one.
DisplayShape ShapeOf(int codedWidth, int codedHeight, int sarNum, int sarDen,
                     const std::int32_t* matrix);

// A video stream's shape as its header states it; a decoded frame's own aspect ratio and
// display matrix (an orientation message in the video itself) come first when it has them.
DisplayShape ShapeOfStream(AVFormatContext& format, AVStream& stream, const AVFrame* frame);

}  // namespace tp::video
