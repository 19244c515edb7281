#pragma once
// A clip's length from its container alone, without opening any decoder.

#include <optional>
#include <string>

namespace tp::video {

// Seconds; empty with a one-line error naming the file when it cannot be read or has no video.
std::optional<double> ProbeClipLength(const std::string& path, std::string& error);

}  // namespace tp::video
