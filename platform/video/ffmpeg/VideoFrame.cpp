/*
 * Frees frames through FFmpeg and makes further VideoFrames on the same reference-counted buffers.
 */
#include "platform/video/ffmpeg/VideoFrame.h"

extern "C" {
#include <libavutil/frame.h>
}

namespace tp::video {

void AvFrameRelease::operator()(AVFrame* frame) const {
    av_frame_free(&frame);
}

std::unique_ptr<VideoFrame> ShareFrame(const VideoFrame& frame) {
    if (!frame.storage) return nullptr;
    auto shared = std::make_unique<VideoFrame>();
    shared->storage.reset(av_frame_clone(frame.storage.get()));
    if (!shared->storage) return nullptr;
    shared->width = frame.width;
    shared->height = frame.height;
    shared->pts = frame.pts;
    shared->duration = frame.duration;
    shared->number = frame.number;
    shared->format = frame.format;
    // The pointers are taken from the clone, which holds its own buffer references, so they stay
    // valid after the original frame is gone.
    for (int i = 0; i < 3; ++i) {
        shared->planes[i] = shared->storage->data[i];
        shared->pitches[i] = shared->storage->linesize[i];
    }
    return shared;
}

}  // namespace tp::video
