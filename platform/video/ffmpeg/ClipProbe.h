#pragma once
// A clip's length and display shape from its container alone, without opening any decoder.

#include <optional>
#include <string>

#include "platform/video/PictureFormat.h"

namespace tp::video {

// Seconds; empty with a one-line error naming the file when it cannot be read or has no video.
// When shape is given it gets the shape the header states (turn and pixel aspect applied).
std::optional<double> ProbeClipLength(const std::string& path, std::string& error,
                                      DisplayShape* shape = nullptr);

}  // namespace tp::video
