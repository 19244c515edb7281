// The sample story, made only of data, played by the player from its own content folder:
// every path from its menu through its three questions (each answered right at once, or
// wrong first) to its end and back to the menu; and every example story lints clean.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/TraceEvent.h"
#include "tests/e2e/RunProgram.h"
#include "tests/support/EngineFixture.h"

namespace tp::testing {
namespace {

using Lines = std::vector<std::string>;

ProgramResult Ferry(std::vector<std::string> args) {
    std::vector<std::string> all = {"--content", TAPEPLAY_TEST_FERRY_DIR, "--clips",
                                    TAPEPLAY_TEST_CLIPS_DIR};
    all.insert(all.end(), args.begin(), args.end());
    return RunProgram(TAPEPLAY_BIN, all);
}

// The clips that start and the scenes that load, in order.
Lines Story(const std::string& trace) {
    Lines out;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);) {
        const std::string event(UntimedTraceLine(line));
        if (event.rfind("play ", 0) == 0 || event.rfind("scene ", 0) == 0 ||
            event.rfind("error ", 0) == 0)
            out.push_back(event);
    }
    return out;
}

// One path: which questions get a wrong answer before the right one.
struct FerryPath {
    bool wrongFare, wrongFog, wrongWord;
};

std::string PathName(const FerryPath& p) {
    return std::string(p.wrongFare ? "Caught" : "Paid") + (p.wrongFog ? "Rocks" : "Bell") +
           (p.wrongWord ? "Refused" : "Lantern");
}

class SampleStory : public ::testing::TestWithParam<FerryPath> {};

TEST_P(SampleStory, PlaysFromItsMenuToItsEndAndBack) {
    const FerryPath& p = GetParam();
    std::string script =
        "wait-until active Start 20\nclick Start\nwait-until active Fare/Right 60\n";
    Lines expected = {"scene 0 splash", "scene 1 menu", "play FerryDock", "scene 2 ferry"};
    if (p.wrongFare) {
        script += "click Fare/Wrong\nwait 2.5\n";
        expected.push_back("play FerryCaught");
    }
    script += "click Fare/Right\nwait-until active Fog/Right 60\n";
    expected.insert(expected.end(), {"play FerryCrossing", "play FerryFog"});
    if (p.wrongFog) {
        script += "click Fog/Wrong\nwait 0.5\n";  // answered again while the failure plays
        expected.push_back("play FerryRocks");
    }
    script += "click Fog/Right\nwait-until active Word/Field 60\n";
    expected.push_back("play FerryIsland");
    script += "type Word/Field \"candle\"\n";  // six letters: the gate lets it by unheard
    if (p.wrongWord) {
        script += "type Word/Field \"Compass\"\nwait 2.5\n";
        expected.push_back("play FerryRefused");
    }
    script += "type Word/Field \"Lantern\"\nwait-until active Start 60\n";
    expected.insert(expected.end(), {"play FerryEnd", "scene 1 menu"});

    TempContent scratch;
    scratch.Write("ferry.play", script);
    const ProgramResult run =
        Ferry({"--headless", "--script", (scratch.root() / "ferry.play").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    EXPECT_EQ(Story(run.out), expected) << run.out;
}

INSTANTIATE_TEST_SUITE_P(
    EveryPath, SampleStory,
    ::testing::Values(FerryPath{false, false, false}, FerryPath{true, false, false},
                      FerryPath{false, true, false}, FerryPath{false, false, true},
                      FerryPath{true, true, false}, FerryPath{true, false, true},
                      FerryPath{false, true, true}, FerryPath{true, true, true}),
    [](const auto& info) { return PathName(info.param); });

// Each folder under examples/ is a story the build packs for the web too.
TEST(ExampleStories, EachLintsClean) {
    int stories = 0;
    for (const auto& entry : std::filesystem::directory_iterator(TAPEPLAY_TEST_EXAMPLES_DIR)) {
        if (!std::filesystem::exists(entry.path() / "build-order.json")) continue;
        SCOPED_TRACE(entry.path().filename().string());
        const ProgramResult run = RunProgram(
            TAPEPLAY_BIN,
            {"--content", entry.path().string(), "--clips", TAPEPLAY_TEST_CLIPS_DIR, "lint"});
        EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
        EXPECT_EQ(run.out, "lint: no problems\n");
        ++stories;
    }
    EXPECT_GE(stories, 2);
}

}  // namespace
}  // namespace tp::testing
