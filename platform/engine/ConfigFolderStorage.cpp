#include "platform/engine/ConfigFolderStorage.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

namespace tp {
namespace {

constexpr const char* kFileName = "profile.json";

std::string Reason(int err) {
    return std::generic_category().message(err);
}

// Writes every byte, through interrupted and partial writes.
bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        text.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// So the rename itself survives a power cut.
void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

ConfigFolderStorage::ConfigFolderStorage(std::filesystem::path folder)
    : folder_(std::move(folder)), file_(folder_ / kFileName) {}

std::optional<std::string> ConfigFolderStorage::Read(std::string& error) {
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return std::nullopt;
    if (!std::filesystem::is_regular_file(file_, ec)) {
        error = file_.string() + ": not a regular file";
        return std::nullopt;
    }
    std::ifstream in(file_, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) {
        error = file_.string() + ": cannot be read";
        return std::nullopt;
    }
    return text;
}

bool ConfigFolderStorage::Write(std::string_view text, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) {
        error = folder_.string() + ": cannot make the folder: " + ec.message();
        return false;
    }
    // The temporary file sits in the same folder, so the rename never crosses file systems.
    std::string pattern = (folder_ / ("." + std::string(kFileName) + ".XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        error = folder_.string() + ": cannot write a file there: " + Reason(errno);
        return false;
    }
    const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
    const int writeErrno = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(name.data(), file_.c_str()) != 0) {
        const int err = !written ? writeErrno : errno;
        ::unlink(name.data());
        error = file_.string() + ": cannot be written: " + Reason(err);
        return false;
    }
    SyncFolder(folder_);
    return true;
}

std::string ConfigFolderStorage::SetAside() {
    std::error_code ec;
    std::filesystem::path target = file_.string() + ".broken";
    for (int n = 2; std::filesystem::exists(target, ec); ++n)
        target = file_.string() + ".broken-" + std::to_string(n);
    std::filesystem::rename(file_, target, ec);
    return ec ? std::string() : target.string();
}

std::filesystem::path UserConfigFolder() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg != nullptr && *xdg != '\0' && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "tapeplay";
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0' && std::filesystem::path(home).is_absolute())
        return std::filesystem::path(home) / ".config" / "tapeplay";
    return {};
}

}  // namespace tp
