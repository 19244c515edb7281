#include "platform/engine/ConfigFolderStorage.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

namespace tp {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFileName = "profile.json";
// A save takes milliseconds; a player that holds the lock longer is stuck, and this one's save
// waits for the next change rather than freezing the game.
constexpr auto kLockWait = std::chrono::seconds(2);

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
void SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The file a save replaces: the profile, or what its chain of symbolic links ends at.
bool FollowLinks(const fs::path& file, fs::path& target, std::string& error) {
    target = file;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(target, ec)) return true;
        const fs::path next = fs::read_symlink(target, ec);
        if (ec) {
            error = target.string() + ": cannot read the link: " + ec.message();
            return false;
        }
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    error = file.string() + ": " + Reason(ELOOP);
    return false;
}

// The temporary files of saves: ".profile.json.XXXXXX" beside the file.
std::string TemporaryPrefix(const fs::path& file) {
    return "." + file.filename().string() + ".";
}

bool IsTemporary(const std::string& name, const std::string& prefix) {
    if (name.size() != prefix.size() + 6 || name.rfind(prefix, 0) != 0) return false;
    for (std::size_t i = prefix.size(); i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

// Under the lock no save is under way, so every temporary file left is one a killed save left.
void RemoveStaleTemporaries(const fs::path& file) {
    const std::string prefix = TemporaryPrefix(file);
    std::error_code ec;
    for (fs::directory_iterator it(file.parent_path(), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code typeError;
        if (IsTemporary(name, prefix) && it->is_regular_file(typeError) && !it->is_symlink())
            fs::remove(it->path(), typeError);
    }
}

// An exclusive lock on a folder, held for one save.
class FolderLock {
public:
    explicit FolderLock(const fs::path& folder)
        : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
    ~FolderLock() {
        if (fd_ >= 0) ::close(fd_);  // closing releases the lock
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // False with the reason when the folder cannot be opened or stays locked too long.
    bool Take(std::string& reason) {
        if (fd_ < 0) {
            reason = Reason(errno);
            return false;
        }
        const auto until = std::chrono::steady_clock::now() + kLockWait;
        while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            // A file system without locks (some network ones) still gets its whole-file saves.
            if (errno == ENOLCK || errno == EOPNOTSUPP) return true;
            if (errno != EWOULDBLOCK && errno != EINTR) {
                reason = Reason(errno);
                return false;
            }
            if (std::chrono::steady_clock::now() > until) {
                reason = "another player has been saving for too long";
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

private:
    int fd_;
};

std::optional<std::string> ReadProfileFile(const fs::path& file, std::string& error) {
    std::error_code ec;
    if (!fs::exists(file, ec)) return std::nullopt;
    if (!fs::is_regular_file(file, ec)) {
        error = file.string() + ": not a regular file";
        return std::nullopt;
    }
    std::string text, reason;
    if (!ReadTextFile(file.string(), text, reason, kProfileLimit)) {
        error = file.string() + ": " + reason;
        return std::nullopt;
    }
    return text;
}

// Replaces the file whole with the text, through a temporary file in its folder (so the rename
// never crosses file systems).
bool ReplaceFile(const fs::path& file, std::string_view text, std::string& error) {
    const fs::path folder = file.parent_path();
    const std::string pattern = (folder / (TemporaryPrefix(file) + "XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        error = folder.string() + ": cannot write a file there: " + Reason(errno);
        return false;
    }
    const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
    const int writeErrno = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(name.data(), file.c_str()) != 0) {
        const int err = !written ? writeErrno : errno;
        ::unlink(name.data());
        error = file.string() + ": cannot be written: " + Reason(err);
        return false;
    }
    SyncFolder(folder);
    return true;
}

}  // namespace

ConfigFolderStorage::ConfigFolderStorage(fs::path folder)
    : folder_(std::move(folder)), file_(folder_ / kFileName) {}

std::optional<std::string> ConfigFolderStorage::Read(std::string& error) {
    return ReadProfileFile(file_, error);
}

bool ConfigFolderStorage::Update(const Change& change, std::string& error) {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec) {
        error = folder_.string() + ": cannot make the folder: " + ec.message();
        return false;
    }
    fs::path target;
    if (!FollowLinks(file_, target, error)) return false;
    FolderLock lock(target.parent_path());
    std::string reason;
    if (!lock.Take(reason)) {
        error = target.parent_path().string() + ": cannot lock the folder to save: " + reason;
        return false;
    }
    RemoveStaleTemporaries(target);
    std::string readError;
    const auto current = ReadProfileFile(target, readError);
    if (!readError.empty()) {
        // What cannot be read is not overwritten.
        error = readError;
        return false;
    }
    const auto next = change(current);
    return !next || ReplaceFile(target, *next, error);
}

std::string ConfigFolderStorage::SetAside() {
    fs::path target;
    std::string error;
    if (!FollowLinks(file_, target, error)) return {};
    std::error_code ec;
    fs::path aside = target.string() + ".broken";
    for (int n = 2; fs::exists(fs::symlink_status(aside, ec)); ++n)
        aside = target.string() + ".broken-" + std::to_string(n);
    fs::rename(target, aside, ec);
    return ec ? std::string() : aside.string();
}

std::filesystem::path UserConfigFolder() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg != nullptr && *xdg != '\0' && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "tapeplay";
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0' && fs::path(home).is_absolute())
        return fs::path(home) / ".config" / "tapeplay";
    return {};
}

std::string NoUserConfigFolderWarning() {
    if (!UserConfigFolder().empty()) return {};
    return "neither XDG_CONFIG_HOME nor HOME names a folder: settings and progress are not "
           "remembered in this run (--config-dir FOLDER keeps them there)";
}

}  // namespace tp
