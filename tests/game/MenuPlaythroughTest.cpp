// End to end: the player runs headless on the shipped content, waits out the splash and
// starts episode 1; the trace shows the ad start-up, the menu, the waterfall and the episode.

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/EngineFixture.h"

namespace tp::testing {
namespace {

std::string Quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// The trace lines of a headless run, without their times; the exit code in `code`.
std::vector<std::string> HeadlessTrace(const std::string& script, int& code) {
    TempContent scratch;
    const auto scriptFile = scratch.root() / "menu.play";
    std::ofstream(scriptFile) << script;
    const std::string cmd = "env -u TAPEPLAY_PRIMARY_SDK_KEY " + Quoted(TAPEPLAY_BIN) + " --headless --content " +
                            Quoted(TAPEPLAY_TEST_CONTENT_DIR) + " --clips " + Quoted(TAPEPLAY_TEST_CLIPS_DIR) +
                            " --seed 1 --script " + Quoted(scriptFile.string()) + " 2>/dev/null";
    std::vector<std::string> lines;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (pipe == nullptr) return lines;
    std::string out;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
    const int status = pclose(pipe);
    code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        const size_t space = line.find(' ');
        lines.push_back(space == std::string::npos ? line : line.substr(space + 1));
    }
    return lines;
}

TEST(MenuPlaythrough, SplashAdStartUpMenuWaterfallAndEpisode) {
    int code = -1;
    const auto lines = HeadlessTrace("wait 7\nclick Episode1\n", code);
    ASSERT_EQ(code, 0);
    // These come in this order, with other lines in between.
    const std::vector<std::string> expected = {
        "scene 0 splash",
        "sdk primary key unset",
        "sdk primary init",
        "sdk primary load inter-unit-3",
        "sdk fallback init set MenuBreak MenuBreakRetry",
        "sdk primary event initialized",
        "sdk primary load inter-unit-1",
        "scene 1 menu",
        "sdk primary ready inter-unit-3 true",
        "sdk primary show inter-unit-3",
        "scene 2 episode1",
    };
    size_t at = 0;
    for (const auto& line : lines)
        if (at < expected.size() && line == expected[at]) ++at;
    EXPECT_EQ(at, expected.size()) << "missing from the trace: " << (at < expected.size() ? expected[at] : "")
                                   << "\n" << ::testing::PrintToString(lines);
}

}  // namespace
}  // namespace tp::testing
