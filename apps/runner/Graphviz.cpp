/*
 * Runs Graphviz's dot as a child process to turn a DOT file into an SVG, under a time limit. The
 * child reads the DOT file as standard input, writes to a temporary file beside the target, and
 * sends its messages through a pipe that the parent reads. Only after dot has exited with 0 and
 * the output has closed without an error is the temporary file renamed over the target, so a
 * failed run leaves an earlier SVG as it was.
 */
#include "apps/runner/Graphviz.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "apps/runner/MapFiles.h"

extern char** environ;

namespace tp::runner {
namespace {

constexpr size_t kMostSaid = 64 * 1024;  // of dot's messages kept for the error

std::string Reason(int err) {
    return std::strerror(err);
}

// A new file beside `file` for dot's output; -1 with `error` set when it cannot be made.
int MakeTemp(const std::string& file, std::string& temp, std::string& error) {
    const std::filesystem::path path(file);
    // For out/map.svg the pattern is out/.map.svg.XXXXXX. Staying in the target's folder keeps the
    // later rename within one file system, where it can replace the target in a single step.
    const std::string pattern =
        (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
    // mkstemp writes the chosen name over the X characters, so it needs a writable buffer that
    // ends in a null.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        error = "cannot write " + file + ": " + Reason(errno);
        return -1;
    }
    temp = name.data();
    return fd;
}

// Reads what dot says until it closes its side or the time is up; false on the time.
bool ReadUntil(int fd, std::chrono::steady_clock::time_point deadline, std::string& said) {
    char buf[4096];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        // Waits at most a second at a time, which keeps the value within an int however long the
        // limit is; the loop then works out the remaining time again.
        const int ready = ::poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return true;
        if (ready == 0) continue;
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return true;
        // Past the limit the text is still read but dropped, because a full pipe would block dot.
        // The size is tested before appending, so the result can reach 65535 + 4096 = 69631 bytes.
        if (said.size() < kMostSaid) said.append(buf, static_cast<size_t>(n));
    }
}

}  // namespace

bool DotToSvg(const std::string& dotFile, const std::string& svgFile, double timeoutSeconds,
              std::string& error) {
    const int input = ::open(dotFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (input < 0) {
        error = "cannot read " + dotFile + ": " + Reason(errno);
        return false;
    }
    std::string temp;
    const int output = MakeTemp(svgFile, temp, error);
    // The -1 values let the test below tell whether the pipe was made; it is not tried when the
    // temporary file failed, so that error is kept.
    int pipeFds[2] = {-1, -1};
    if (output >= 0 && ::pipe2(pipeFds, O_CLOEXEC) != 0) error = "cannot run dot: " + Reason(errno);
    if (output < 0 || pipeFds[0] < 0) {
        ::close(input);
        if (output >= 0) {
            ::close(output);
            ::unlink(temp.c_str());
        }
        return false;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input, 0);
    posix_spawn_file_actions_adddup2(&actions, output, 1);
    // The pipe's own descriptors close when dot starts, and the duplicate made here stays open, so
    // the child holds the write end only as its standard error.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    // A group of its own, so a stop reaches whatever dot starts too.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    // Zero makes the child's process id the id of its new group, which is why the kill calls below
    // use -pid.
    posix_spawnattr_setpgroup(&attr, 0);

    std::vector<std::string> args = {"dot", "-Tsvg"};
    std::vector<char*> argv;
    // argv points into the strings of args, so args must stay alive and unchanged until the spawn.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // Returns the error number itself and does not report through errno, so the result is kept for
    // the messages below.
    const int spawned = posix_spawnp(&pid, "dot", &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    ::close(input);
    ::close(pipeFds[1]);

    std::string said;
    bool finished = true;
    if (spawned == 0) {
        const auto deadline = std::chrono::steady_clock::now() +
                              std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                  std::chrono::duration<double>(timeoutSeconds));
        // The parent has closed its own write end by now; with it open, the end of dot's messages
        // would never be seen.
        finished = ReadUntil(pipeFds[0], deadline, said);
        if (!finished) ::kill(-pid, SIGKILL);
    }
    ::close(pipeFds[0]);
    int status = 0;
    if (spawned == 0) {
        // A dot that closed its messages may still run: the time limit holds for it too.
        const auto until = std::chrono::steady_clock::now() +
                           std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                               std::chrono::duration<double>(timeoutSeconds));
        for (;;) {
            // While dot may still be working, this polls about every 10 ms so the limit can be
            // checked. Once the group has been killed, it blocks instead, which collects the child
            // and leaves no zombie.
            const pid_t done = ::waitpid(pid, &status, finished ? WNOHANG : 0);
            if (done == pid || (done < 0 && errno != EINTR)) break;
            if (done == 0 && std::chrono::steady_clock::now() >= until) {
                finished = false;
                ::kill(-pid, SIGKILL);
            } else if (done == 0) {
                ::usleep(10000);
            }
        }
    }
    // Some write errors show up only at close, so the result is kept and checked once dot's own
    // outcome is known.
    const int closeError = ::close(output) == 0 ? 0 : errno;

    // The message is built before this runs, so an errno it quotes comes from the failed call and
    // not from the unlink.
    auto fail = [&](std::string why) {
        ::unlink(temp.c_str());
        error = std::move(why);
        return false;
    };
    if (spawned != 0)
        return fail(
            spawned == ENOENT
                ? "Graphviz's dot command was not found: install the Debian package graphviz"
                : "cannot run dot: " + Reason(spawned));
    if (!finished)
        return fail("dot did not finish drawing " + dotFile + " within " +
                    std::to_string(static_cast<long long>(timeoutSeconds)) + " s and was stopped");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        while (!said.empty() && (said.back() == '\n' || said.back() == ' ')) said.pop_back();
        return fail("dot could not draw " + dotFile + (said.empty() ? "" : ": " + said));
    }
    if (closeError != 0) return fail("cannot write " + svgFile + ": " + Reason(closeError));
    // mkstemp makes the file readable by its owner only. The mode is changed before the rename, so
    // the SVG appears under its final name with its final permissions.
    if (::chmod(temp.c_str(), OrdinaryMode()) != 0 ||
        std::rename(temp.c_str(), svgFile.c_str()) != 0)
        return fail("cannot write " + svgFile + ": " + Reason(errno));
    return true;
}

}  // namespace tp::runner
