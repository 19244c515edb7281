/*
 * Wraps FFmpeg's objects in unique_ptr types whose deleters call the matching FFmpeg function, so
 * each object has one owner and is freed on an early return.
 */
#pragma once
// Owning handles for FFmpeg objects, so every way out of a function frees what it opened.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <memory>

#include "platform/video/ffmpeg/VideoFrame.h"

namespace tp::video {

struct FormatClose {
    // FFmpeg takes the pointer's address and nulls it; here that is the deleter's own copy.
    // Closing also frees the context.
    void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
struct CodecFree {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct PacketFree {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct SwrFree {
    void operator()(SwrContext* c) const { swr_free(&c); }
};
struct SwsFree {
    // This one takes the pointer itself, not its address.
    void operator()(SwsContext* c) const { sws_freeContext(c); }
};

using FormatPtr = std::unique_ptr<AVFormatContext, FormatClose>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecFree>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFree>;
using FramePtr = std::unique_ptr<AVFrame, AvFrameRelease>;
using SwrPtr = std::unique_ptr<SwrContext, SwrFree>;
using SwsPtr = std::unique_ptr<SwsContext, SwsFree>;

}  // namespace tp::video
