#include "platform/video/ffmpeg/VideoFrame.h"

extern "C" {
#include <libavutil/frame.h>
}

namespace tp::video {

void AvFrameRelease::operator()(AVFrame* frame) const {
    av_frame_free(&frame);
}

}  // namespace tp::video
