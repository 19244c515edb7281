#include "platform/video/ffmpeg/AvError.h"

extern "C" {
#include <libavutil/error.h>
}

namespace tp::video {

std::string AvErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    if (av_strerror(code, text, sizeof text) < 0) return "error " + std::to_string(code);
    return text;
}

}  // namespace tp::video
