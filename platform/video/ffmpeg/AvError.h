#pragma once
// FFmpeg error codes as the text av_strerror gives for them.

#include <string>

namespace tp::video {

std::string AvErrorText(int code);

}  // namespace tp::video
