#pragma once
// A decoded picture in planar YUV 4:2:0, laid out so it uploads as an IYUV texture unchanged.

#include <cstdint>
#include <memory>

struct AVFrame;

namespace tp::video {

struct AvFrameRelease {
    void operator()(AVFrame* frame) const;
};

struct VideoFrame {
    int width = 0;
    int height = 0;
    double pts = 0.0;  // seconds from the clip's first frame
    int number = 0;    // 0 for the first frame, counted in presentation order
    // Y, U and V; U and V are (width + 1) / 2 by (height + 1) / 2. Pitches are bytes per row.
    const std::uint8_t* planes[3] = {nullptr, nullptr, nullptr};
    int pitches[3] = {0, 0, 0};

    // Holds the memory the planes point into.
    std::unique_ptr<AVFrame, AvFrameRelease> storage;
};

// Another frame on the same pixels (no copy), which keep alive as long as either frame does.
// Null when the frame holds no storage or memory runs out.
std::unique_ptr<VideoFrame> ShareFrame(const VideoFrame& frame);

}  // namespace tp::video
