// The launch options as the command line reads them: the same table runs in the web build,
// whose module reads the page's address with the same reader.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/RunProgram.h"
#include "tests/support/LaunchTable.h"

namespace tp::testing {
namespace {

std::vector<LaunchCase> Table() {
    std::vector<LaunchCase> cases;
    std::string error;
    EXPECT_TRUE(LoadLaunchTable(TAPEPLAY_LAUNCH_TABLE, cases, error)) << error;
    EXPECT_FALSE(cases.empty());
    return cases;
}

TEST(LaunchOptions, TheReaderGivesEachRowItsOutcome) {
    for (const auto& c : Table()) EXPECT_EQ(CheckLaunchCase(c), "") << c.what;
}

// The player's own command line refuses each such row with the reader's words. It reads more
// options than the page (and no --story: a story opens by its folder), so an option the reader
// does not know, and an option with no value after it, are the command line's to judge, in its
// own words.
TEST(LaunchOptions, ThePlayerRefusesWithTheReadersMessage) {
    int checked = 0;
    for (const auto& c : Table()) {
        if (c.error.empty() || c.error.rfind("unknown option", 0) == 0 ||
            c.error.find("needs a value") != std::string::npos)
            continue;
        std::vector<std::string> args = {"--headless", "--script", "-"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto r = RunProgram(PlayerPath(), args, "");
        EXPECT_EQ(r.exitCode, 2) << c.what << "\n" << r.err;
        EXPECT_EQ(r.err, "tapeplay: " + c.error + "; see tapeplay --help\n") << c.what;
        ++checked;
    }
    EXPECT_GT(checked, 5);
}

}  // namespace
}  // namespace tp::testing
