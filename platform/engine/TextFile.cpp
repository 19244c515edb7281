/*
 * Reads whole files or open streams into a string, failing with a short reason instead of handing
 * back a cut text. ReadTextFile rules out a directory, opens the file and leaves the rest to
 * ReadTextStream, which applies the size limit twice: to a regular file's known size, then to the
 * bytes as they arrive. The remaining functions word the limit and tidy text already read.
 */
#include "platform/engine/TextFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>

namespace tp {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// "64 KiB", "16 MiB": the limit as people write it.
std::string Rounded(std::size_t bytes) {
    if (bytes >= (std::size_t{1} << 20) && bytes % (std::size_t{1} << 20) == 0)
        return std::to_string(bytes >> 20) + " MiB";
    // Only exact multiples are rounded: 65536 gives "64 KiB", 1572864 gives "1536 KiB", and 1000
    // gives an empty string, which TooLarge leaves out.
    if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KiB";
    return {};
}

}  // namespace

std::string TooLarge(SizeLimit limit) {
    const std::string rounded = Rounded(limit.bytes);
    return "is larger than " + std::to_string(limit.bytes) + " bytes" +
           (rounded.empty() ? "" : " (" + rounded + ")") + ", the limit of " + limit.kind;
}

bool ReadTextStream(std::FILE* in, std::string& text, std::string& reason, SizeLimit limit) {
    text.clear();
    // A regular file's size is known at once: one too large is refused before it is read.
    struct stat info {};
    if (::fstat(::fileno(in), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
        static_cast<std::uintmax_t>(info.st_size) > limit.bytes) {
        reason = TooLarge(limit);
        return false;
    }
    char buffer[16384];
    while (true) {
        std::size_t n = std::fread(buffer, 1, sizeof buffer, in);
        // The room left is compared before appending, so text stays within the limit. With a limit
        // of 65536, four full buffers leave no room and one more byte is refused. This catches
        // pipes and files that grow while being read.
        if (n > limit.bytes - std::min(limit.bytes, text.size())) {
            text.clear();
            text.shrink_to_fit();
            reason = TooLarge(limit);
            return false;
        }
        text.append(buffer, n);
        // A short read means the end or an error; ferror below tells which.
        if (n < sizeof buffer) break;
    }
    if (std::ferror(in)) {
        reason = std::string("cannot read: ") + std::strerror(errno);
        return false;
    }
    return true;
}

bool ReadTextFile(const std::string& path, std::string& text, std::string& reason,
                  SizeLimit limit) {
    std::error_code ec;
    // Checked first because on Linux fopen opens a directory for reading and only the read fails.
    if (std::filesystem::is_directory(path, ec)) {
        reason = "is a directory, not a file";
        return false;
    }
    std::unique_ptr<std::FILE, FileCloser> in(std::fopen(path.c_str(), "rb"));
    if (!in) {
        reason = std::string("cannot open the file: ") + std::strerror(errno);
        return false;
    }
    return ReadTextStream(in.get(), text, reason, limit);
}

std::string TrimLine(const std::string& line) {
    std::size_t b = line.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    std::size_t e = line.find_last_not_of(" \t\r");
    return line.substr(b, e - b + 1);
}

void SkipByteOrderMark(std::string& text) {
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
}

}  // namespace tp
