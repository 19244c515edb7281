#pragma once
// FFmpeg error codes as the text av_strerror gives for them, and FFmpeg's own log.

#include <string>

namespace tp::video {

std::string AvErrorText(int code);

// Stops FFmpeg's own notes on stderr; our error lines still say what failed.
void SilenceFfmpegLog();

}  // namespace tp::video
