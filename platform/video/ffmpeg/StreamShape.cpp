#include "platform/video/ffmpeg/StreamShape.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/display.h>
}

namespace tp::video {
namespace {

constexpr double kMaxPixelAspect = 10.0;

// The display matrix as a mirror (x to -x) followed by a clockwise turn, in picture coordinates
// (y downwards): its 2x2 part maps (x, y) to (a x + c y, b x + d y).
void Orientation(const std::int32_t* m, int& quarterTurns, bool& mirrored) {
    double a = m[0], b = m[1];
    const double c = m[3], d = m[4];
    const double det = a * d - b * c;
    if (!std::isfinite(det) || det == 0) return;
    mirrored = det < 0;
    // Undoing the mirror leaves a pure turn, whose first column is (cos, sin).
    if (mirrored) a = -a, b = -b;
    const double degrees = std::atan2(b, a) * 180.0 / M_PI;
    quarterTurns = ((static_cast<int>(std::lround(degrees / 90.0)) % 4) + 4) % 4;
}

}  // namespace

DisplayShape ShapeOf(int codedWidth, int codedHeight, int sarNum, int sarDen,
                     const std::int32_t* matrix) {
    DisplayShape shape;
    if (codedWidth <= 0 || codedHeight <= 0) return shape;
    double aspect = sarNum > 0 && sarDen > 0 ? static_cast<double>(sarNum) / sarDen : 1.0;
    if (aspect > kMaxPixelAspect || aspect < 1.0 / kMaxPixelAspect) aspect = 1.0;
    // Like other players, the height stays and the width takes the pixel aspect.
    shape.width = std::max(1, static_cast<int>(std::lround(codedWidth * aspect)));
    shape.height = codedHeight;
    if (matrix != nullptr) Orientation(matrix, shape.quarterTurns, shape.mirrored);
    if (shape.quarterTurns % 2 == 1) std::swap(shape.width, shape.height);
    return shape;
}

DisplayShape ShapeOfStream(AVFormatContext& format, AVStream& stream, const AVFrame* frame) {
    std::int32_t matrix[9];
    bool hasMatrix = false;
    if (frame != nullptr)
        if (const AVFrameSideData* side =
                av_frame_get_side_data(frame, AV_FRAME_DATA_DISPLAYMATRIX);
            side != nullptr && side->size >= sizeof matrix) {
            std::memcpy(matrix, side->data, sizeof matrix);
            hasMatrix = true;
        }
    if (!hasMatrix) {
        std::size_t size = 0;
        const std::uint8_t* side =
            av_stream_get_side_data(&stream, AV_PKT_DATA_DISPLAYMATRIX, &size);
        if (side != nullptr && size >= sizeof matrix) {
            std::memcpy(matrix, side, sizeof matrix);
            hasMatrix = true;
        }
    }
    const int width = frame != nullptr ? frame->width : stream.codecpar->width;
    const int height = frame != nullptr ? frame->height : stream.codecpar->height;
    const AVRational sar =
        av_guess_sample_aspect_ratio(&format, &stream, const_cast<AVFrame*>(frame));
    return ShapeOf(width, height, sar.num, sar.den, hasMatrix ? matrix : nullptr);
}

}  // namespace tp::video
