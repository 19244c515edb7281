#pragma once
// The file check every clip opener makes first: only a regular file is opened, since FFmpeg
// would block for ever on a FIFO and read a device without end.

#include <string>

namespace tp::video {

// Empty when path names a regular file; else why it cannot be opened: "no such file", "is a
// directory", "is not a regular file", or the system's reason when the path cannot be checked
// (a folder that may not be searched, a symlink loop, a name too long). Never throws.
std::string ClipFileProblem(const std::string& path, bool* missing = nullptr);

}  // namespace tp::video
