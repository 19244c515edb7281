#pragma once
// What can be learnt of a clip without playing it: its length and display shape from the
// container alone, and whether the player can open it.

#include <optional>
#include <string>

#include "platform/video/PictureFormat.h"

namespace tp::video {

// Seconds; empty with a one-line error naming the file when it cannot be read or has no video.
// When shape is given it gets the shape the header states (turn and pixel aspect applied).
std::optional<double> ProbeClipLength(const std::string& path, std::string& error,
                                      DisplayShape* shape = nullptr);

// Opens the clip as the player does (a regular file, its container, a video stream and its
// decoder) and decodes the first picture. False with the one-line error the player would log.
bool ClipOpensForPlay(const std::string& path, std::string& error);

}  // namespace tp::video
