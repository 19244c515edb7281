#pragma once
// A decoded picture, laid out so it uploads to a texture unchanged: planar YUV 4:2:0 (an IYUV
// texture) in a matrix and range the renderer converts, or 32-bit RGB where it cannot.

#include <cstdint>
#include <memory>

#include "platform/video/PictureFormat.h"

struct AVFrame;

namespace tp::video {

struct AvFrameRelease {
    void operator()(AVFrame* frame) const;
};

struct VideoFrame {
    int width = 0;
    int height = 0;
    double pts = 0.0;       // seconds from the clip's first frame
    double duration = 0.0;  // seconds it is meant to stay on screen
    int number = 0;         // 0 for the first frame, counted in presentation order
    PictureFormat format;
    // Y, U and V; U and V are (width + 1) / 2 by (height + 1) / 2. An Xrgb picture has only the
    // first. Pitches are bytes per row.
    const std::uint8_t* planes[3] = {nullptr, nullptr, nullptr};
    int pitches[3] = {0, 0, 0};

    // Holds the memory the planes point into.
    std::unique_ptr<AVFrame, AvFrameRelease> storage;
};

// Another frame on the same pixels (no copy), which keep alive as long as either frame does.
// Null when the frame holds no storage or memory runs out.
std::unique_ptr<VideoFrame> ShareFrame(const VideoFrame& frame);

}  // namespace tp::video
