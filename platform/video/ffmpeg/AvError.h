#pragma once
// FFmpeg error codes as the text av_strerror gives for them, and FFmpeg's own log.

#include <string>

namespace tp::video {

std::string AvErrorText(int code);

// Stops FFmpeg's own notes on stderr; our error lines still say what failed.
void SilenceFfmpegLog();

// FFmpeg's own notes reach stderr as whole lines, each starting "tapeplay: ffmpeg: ", so they
// read as the program's. Called before FFmpeg opens a file; installing twice changes nothing.
void PrefixFfmpegLog();

}  // namespace tp::video
