#include "platform/video/ffmpeg/DecoderThreads.h"

#include <algorithm>
#include <cmath>

namespace tp::video {
namespace {

// One thread decodes H.264 at some 300 to 450 million pixels a second on a desktop core (3 ms
// a 720p frame, 5.3 ms at 1080p, 18.5 ms at 2160p; bench/playback/decode.py). It costs the
// least CPU (two frame threads take a fifth more, FFmpeg's own count half as much again), so a
// clip decodes on one thread while it needs at most about half of that: up to 1080p and 1440p
// at 60 fps. Past it, frame threads share the work, a picture more for each.
constexpr double kOneThreadPixelRate = 225e6;
constexpr int kMostFrameThreads = 8;
constexpr double kUnknownRate = 30.0;

}  // namespace

int VideoThreadsFor(int width, int height, double fps, unsigned cores) {
    if (!(fps > 0) || !std::isfinite(fps)) fps = kUnknownRate;
    const double pixels = static_cast<double>(std::max(width, 0)) * std::max(height, 0);
    const double pixelRate = pixels * std::clamp(fps, 1.0, 240.0);
    if (pixelRate <= kOneThreadPixelRate) return 1;
    // In doubles until it is small: a damaged header's size overflows an int here.
    const double wanted = std::min(std::ceil(pixelRate / kOneThreadPixelRate) + 1,
                                   static_cast<double>(kMostFrameThreads));
    const int usable = cores > 0 ? static_cast<int>(std::min(cores, 1024u)) : 1;
    return std::clamp(std::min(static_cast<int>(wanted), usable), 1, kMostFrameThreads);
}

}  // namespace tp::video
