#include "platform/engine/TextFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>

namespace tp {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

bool ReadTextStream(std::FILE* in, std::string& text, std::string& reason, std::size_t limit) {
    text.clear();
    char buffer[16384];
    while (true) {
        std::size_t n = std::fread(buffer, 1, sizeof buffer, in);
        if (n > limit - std::min(limit, text.size())) {
            reason = "is larger than " + std::to_string(limit) + " bytes";
            return false;
        }
        text.append(buffer, n);
        if (n < sizeof buffer) break;
    }
    if (std::ferror(in)) {
        reason = std::string("cannot read: ") + std::strerror(errno);
        return false;
    }
    return true;
}

bool ReadTextFile(const std::string& path, std::string& text, std::string& reason,
                  std::size_t limit) {
    std::error_code ec;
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

void SkipByteOrderMark(std::string& text) {
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
}

}  // namespace tp
