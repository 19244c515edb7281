// End to end: the player runs headless on the shipped content, waits out the splash and
// starts episode 1; the trace shows the ad start-up, the menu, the waterfall and the episode.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/TraceEvent.h"
#include "tests/e2e/RunProgram.h"
#include "tests/support/EngineFixture.h"

namespace tp::testing {
namespace {

// The trace lines of a headless run, without their times; the exit code in `code`.
std::vector<std::string> HeadlessTrace(const std::string& script, int& code) {
    ::unsetenv("TAPEPLAY_PRIMARY_SDK_KEY");  // the run is with test ads
    const auto run = RunProgram(TAPEPLAY_BIN,
                                {"--headless", "--content", TAPEPLAY_TEST_CONTENT_DIR, "--clips",
                                 TAPEPLAY_TEST_CLIPS_DIR, "--seed", "1", "--script", "-"},
                                script);
    code = run.exitCode;
    std::vector<std::string> lines;
    std::istringstream in(run.out);
    for (std::string line; std::getline(in, line);) lines.emplace_back(UntimedTraceLine(line));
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
    EXPECT_EQ(at, expected.size())
        << "missing from the trace: " << (at < expected.size() ? expected[at] : "") << "\n"
        << ::testing::PrintToString(lines);
}

TEST(MenuPlaythrough, ATapOnTheSplashOpensTheMenuOnceAndTheTimerNeverFires) {
    int code = -1;
    const auto lines = HeadlessTrace("wait 1\nclick Skip\nwait 8\n", code);
    ASSERT_EQ(code, 0);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "scene 1 menu"), 1)
        << ::testing::PrintToString(lines);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "scene 0 splash"), 1);
}

}  // namespace
}  // namespace tp::testing
