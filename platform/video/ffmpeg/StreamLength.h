#pragma once
// How long a clip lasts, read from what the container says.

#include <optional>

struct AVFormatContext;

namespace tp::video {

// Seconds: the video stream's duration when the container gives one, else the whole file's.
std::optional<double> ClipLengthOf(const AVFormatContext& format, int videoStream);

}  // namespace tp::video
