/*
 * Turns a single status query, which follows symlinks, into either an empty string or a short
 * reason.
 */
#include "platform/video/ffmpeg/ClipFile.h"

#include <filesystem>

namespace tp::video {

std::string ClipFileProblem(const std::string& path, bool* missing) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (missing != nullptr) *missing = status.type() == fs::file_type::not_found;
    // Tested before ec, which a missing path may set too, so its wording stays fixed.
    if (status.type() == fs::file_type::not_found) return "no such file";
    if (ec) return ec.message();
    if (status.type() == fs::file_type::directory) return "is a directory";
    if (status.type() != fs::file_type::regular) return "is not a regular file";
    return {};
}

}  // namespace tp::video
