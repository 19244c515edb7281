/*
 * Turns scene names into distinct file names and puts text on disk so that readers see the old
 * file or the whole new one. MapFileName records its choices in the caller's set, so one set has
 * to serve a whole run. WriteFileWhole fills a temporary file, gives it the mode from OrdinaryMode
 * and renames it into place, and a failure on the way removes the temporary file.
 */
#include "apps/runner/MapFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <vector>

namespace tp::runner {
namespace {

constexpr size_t kLongestName = 200;  // with ".svg", well inside a file name's 255 bytes

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string Reason(int err) {
    return std::generic_category().message(err);
}

}  // namespace

mode_t OrdinaryMode() {
    // The umask can be read only by setting it, hence the second call that puts it back.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

std::string MapFileName(const std::string& sceneName, size_t index, std::set<std::string>& taken) {
    std::string name;
    for (char c : sceneName) {
        const auto u = static_cast<unsigned char>(c);
        const bool unsafe = c == '/' || c == '\\' || u < 0x20 || u == 0x7f;
        // A dot is replaced while the name so far is empty or all '_', so "..a" becomes "__a" but
        // "a.b" keeps its dot.
        name += unsafe || (c == '.' && name.find_first_not_of('_') == std::string::npos) ? '_' : c;
    }
    if (name.size() > kLongestName) {
        // Steps back over UTF-8 continuation bytes, so the cut never splits a character.
        size_t end = kLongestName;
        while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xc0) == 0x80) --end;
        name.resize(end);
    }
    if (name.empty()) name = "scene-" + std::to_string(index);
    std::string chosen = name;
    // With "Intro" taken, index 4 tries "Intro-4", then "Intro-4-2".
    for (int n = 1; !taken.insert(Lower(chosen)).second; ++n)
        chosen = name + "-" + std::to_string(index) + (n > 1 ? "-" + std::to_string(n) : "");
    return chosen;
}

bool WriteFileWhole(const std::filesystem::path& file, const std::string& text,
                    std::string& error) {
    std::string pattern = (file.parent_path() / ("." + file.filename().string() + ".XXXXXX"));
    std::vector<char> temp(pattern.begin(), pattern.end());
    temp.push_back('\0');
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        error = Reason(errno);
        return false;
    }
    int failed = 0;
    for (size_t at = 0; at < text.size() && failed == 0;) {
        const ssize_t n = ::write(fd, text.data() + at, text.size() - at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            failed = n < 0 ? errno : ENOSPC;
        else
            at += static_cast<size_t>(n);
    }
    // The mode a file made the ordinary way gets; mkstemp's own keeps others out.
    if (failed == 0 && ::fchmod(fd, OrdinaryMode()) != 0) failed = errno;
    // The data goes to disk before the rename, so the final name does not point at unwritten text.
    if (failed == 0 && ::fsync(fd) != 0) failed = errno;
    if (::close(fd) != 0 && failed == 0) failed = errno;
    if (failed == 0 && std::rename(temp.data(), file.c_str()) != 0) failed = errno;
    if (failed != 0) {
        ::unlink(temp.data());
        error = Reason(failed);
        return false;
    }
    return true;
}

}  // namespace tp::runner
