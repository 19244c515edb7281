// End to end: the player runs headless on the shipped content and the generated clips, from
// the menu through each episode (a wrong answer, then the right one, at every question) and
// back to the menu; and lint passes on the content and names what is wrong in a broken copy.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/TraceEvent.h"
#include "tests/e2e/RunProgram.h"
#include "tests/support/EngineFixture.h"

namespace tp::testing {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

using PlayerRun = ProgramResult;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the player with the shipped content and clips, then the given arguments.
PlayerRun Tapeplay(std::vector<std::string> args) {
    // The content and clips options go first, so the given arguments may be either more options,
    // as in the playthrough, or a command such as lint with its scene file.
    std::vector<std::string> all = {"--content", TAPEPLAY_TEST_CONTENT_DIR, "--clips",
                                    TAPEPLAY_TEST_CLIPS_DIR};
    all.insert(all.end(), args.begin(), args.end());
    return RunProgram(TAPEPLAY_BIN, all);
}

// The trace without its times.
Lines Events(const std::string& trace) {
    Lines out;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);) out.emplace_back(UntimedTraceLine(line));
    return out;
}

// The lines about the episodes' own objects and scene changes, leaving out what other
// layers (the ads, say) add in between.
Lines StoryLines(const Lines& events) {
    Lines out;
    for (const auto& e : events) {
        // rfind with position 0 can match only at the start, so each of these is a prefix test:
        // "off Tape1Scene2" is kept, while a line that merely contains Tape is not.
        const bool clip = e.rfind("play Tape", 0) == 0 || e.rfind("end Tape", 0) == 0 ||
                          e.rfind("on Tape", 0) == 0 || e.rfind("off Tape", 0) == 0;
        // Panels sit under Canvas in the shipped scenes and are traced by path, as in "on
        // Canvas/buttons", so the clip prefixes do not catch them.
        const bool panel = e.rfind("on Canvas/", 0) == 0 || e.rfind("off Canvas/", 0) == 0;
        const bool answer = e == "info apple" || e == "info meat";
        // Scene lines are kept whatever the scene, so a detour through an unexpected one would
        // show.
        if (clip || panel || answer || e.rfind("scene ", 0) == 0) out.push_back(e);
    }
    return out;
}

struct Playthrough {
    const char* episode;  // the menu button
    const char* script;   // from the menu back to the menu, then the episode once more
    Lines story;          // from the episode's load (its first clip starts on awake) to the menu's
};

void PrintTo(const Playthrough& p, std::ostream* os) {
    *os << p.episode;
}

// Each story ends with the final clip's end line and the menu's load, and the test relies on that
// order. The wait after a wrong answer lets the failure clip finish, so its end line comes before
// the right answer's lines; answering sooner would give a different trace. Episode 1 first types
// maybe, which adds no line to the story: the panel stays on and no clip starts. Episode 3 has no
// info line, since its button answers log nothing.
const Playthrough kPlaythroughs[] = {
    {"Episode1",
     R"(type inputText/Field "maybe"
type inputText/Field "Yes"
wait-until active buttons/WrongAnswer 60
click buttons/WrongAnswer
wait 2.5
click buttons/RightAnswer
wait-until active Tape1Scene3Input/Field 60
type Tape1Scene3Input/Field "pearl"
wait 2.5
type Tape1Scene3Input/Field "Apple"
)",
     {"play Tape1Scene1",
      "scene 2 episode1",
      "end Tape1Scene1",
      "on Canvas/inputText",
      "off Canvas/inputText",
      "off Tape1Scene1",
      "on Tape1Scene2",
      "play Tape1Scene2",
      "end Tape1Scene2",
      "on Canvas/buttons",
      "off Tape1Scene2",
      "on Tape1Scene2Failed2",
      "play Tape1Scene2Failed2",
      "end Tape1Scene2Failed2",
      "off Canvas/buttons",
      "on Tape1Scene3",
      "play Tape1Scene3",
      "end Tape1Scene3",
      "on Canvas/Tape1Scene3Input",
      "off Tape1Scene3",
      "on Tape1Scene3Falied1",
      "play Tape1Scene3Falied1",
      "end Tape1Scene3Falied1",
      "info apple",
      "off Canvas/Tape1Scene3Input",
      "off Tape1Scene3Falied1",
      "on Tape1End",
      "play Tape1End",
      "end Tape1End",
      "scene 1 menu"}},
    {"Episode2",
     R"(click Tape2Scene1Options/WrongAnswer
wait 2.5
click Tape2Scene1Options/RightAnswer
wait-until active Tape2Scene2Input/Field 60
type Tape2Scene2Input/Field "fish"
wait 2.5
type Tape2Scene2Input/Field "MEAT"
)",
     {"play Tape2Scene1",
      "scene 3 episode2",
      "end Tape2Scene1",
      "on Canvas/Tape2Scene1Options",
      "off Tape2Scene1",
      "on Tape2Scene1Failed1",
      "play Tape2Scene1Failed1",
      "end Tape2Scene1Failed1",
      "off Canvas/Tape2Scene1Options",
      "on Tape2Scene2",
      "play Tape2Scene2",
      "end Tape2Scene2",
      "on Canvas/Tape2Scene2Input",
      "off Tape2Scene2",
      "on Tape2Scene2Faile2",
      "play Tape2Scene2Faile2",
      "end Tape2Scene2Faile2",
      "info meat",
      "off Canvas/Tape2Scene2Input",
      "off Tape2Scene2Faile2",
      "on Tape2End",
      "play Tape2End",
      "end Tape2End",
      "scene 1 menu"}},
    {"Episode3",
     R"(click Tape3Scene1Options/WrongAnswer
wait 2.5
click Tape3Scene1Options/RightAnswer
wait-until active Tape3Scene2Options/WrongAnswer 60
click Tape3Scene2Options/WrongAnswer
wait 2.5
click Tape3Scene2Options/RightAnswer
)",
     {"play Tape3Scene1",
      "scene 4 episode3",
      "end Tape3Scene1",
      "on Canvas/Tape3Scene1Options",
      "off Tape3Scene1",
      "on Tape3Scene1Failure",
      "play Tape3Scene1Failure",
      "end Tape3Scene1Failure",
      "off Canvas/Tape3Scene1Options",
      "on Tape3Scene2",
      "play Tape3Scene2",
      "end Tape3Scene2",
      "on Canvas/Tape3Scene2Options",
      "off Tape3Scene2",
      "on Tape3Scene2Failure",
      "play Tape3Scene2Failure",
      "end Tape3Scene2Failure",
      "off Canvas/Tape3Scene2Options",
      "on Tape3End",
      "play Tape3End",
      "end Tape3End",
      "scene 1 menu"}},
};

// The first panel of each episode, to wait for after the load (and any interstitial).
const char* FirstPanel(const std::string& episode) {
    // These are paths to something inside a panel, not to the panel itself: the field or button
    // that the script will use first. Any name other than the first two gets episode 3's.
    if (episode == "Episode1") return "inputText/Field";
    if (episode == "Episode2") return "Tape2Scene1Options/WrongAnswer";
    return "Tape3Scene1Options/WrongAnswer";
}

class EpisodePlaythrough : public ::testing::TestWithParam<Playthrough> {};

// One player process covers the whole visit; its trace is then checked in three parts: the way in,
// the episode line by line, and the start of a second visit.
TEST_P(EpisodePlaythrough, FromTheMenuThroughWrongAndRightAnswersBackToTheMenu) {
    const Playthrough& p = GetParam();
    TempContent scratch;
    const std::string episode = p.episode;
    // For Episode3 this gives: wait for Episode3, click it, wait for
    // Tape3Scene1Options/WrongAnswer, run the episode's own lines, wait for Episode3 again and for
    // Episode3/Finished, then click Episode3 once more.
    const std::string script =
        "wait-until active " + episode + " 20\n" +  // the splash opens the menu
        "click " + episode + "\n" + "wait-until active " + FirstPanel(episode) + " 60\n" +
        p.script + "wait-until active " + episode + " 60\n" +  // back at the menu
        "wait-until active " + episode + "/Finished 0\n" +     // with its tick
        "click " + episode + "\n";                             // and once more
    scratch.Write("play.txt", script);
    // A headless run remembers nothing: the user's config folder stays untouched.
    const fs::path config = scratch.root() / "config";
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    // The child process inherits XDG_CONFIG_HOME, which points at a folder that does not exist
    // yet; it is unset right after the run so that later tests in this process do not see it.
    const PlayerRun run =
        Tapeplay({"--headless", "--seed", "1", "--script", (scratch.root() / "play.txt").string()});
    ::unsetenv("XDG_CONFIG_HOME");
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    EXPECT_FALSE(fs::exists(config));

    const Lines events = Events(run.out);
    for (const auto& e : events) EXPECT_NE(e.rfind("error ", 0), 0u) << e;

    // The final clip asks the ad manager for an interstitial before the menu loads.
    const std::string finalEnd = p.story[p.story.size() - 2];
    // For episode 2, finalEnd is "end Tape2End". The menu's load is searched for from there, not
    // from the top, because the splash has already loaded the menu once. If the end line is not
    // found, the range is empty and the check below fails.
    auto end = std::find(events.begin(), events.end(), finalEnd);
    auto menu = std::find(end, events.end(), "scene 1 menu");
    EXPECT_TRUE(
        std::any_of(end, menu, [](const std::string& e) { return e.rfind("sdk ", 0) == 0; }))
        << "no ad network call between '" << finalEnd << "' and the menu's load\n"
        << run.out;

    Lines story = StoryLines(events);
    // From the menu into the episode ...
    ASSERT_GE(story.size(), 2u) << run.out;
    EXPECT_EQ(Lines(story.begin(), story.begin() + 2), (Lines{"scene 0 splash", "scene 1 menu"}));
    story.erase(story.begin(), story.begin() + 2);
    // ... and, on the second visit, from its first clip again.
    ASSERT_GE(story.size(), 2u) << run.out;
    // The last two lines come from the second click and have to equal the story's first two. For
    // episode 2 the list starts with 2 + 24 + 2 = 28 lines, and the 24 left after both cuts must
    // match the table exactly.
    EXPECT_EQ(Lines(story.end() - 2, story.end()), Lines(p.story.begin(), p.story.begin() + 2));
    story.resize(story.size() - 2);
    EXPECT_EQ(story, p.story) << run.out;
}

INSTANTIATE_TEST_SUITE_P(Episodes, EpisodePlaythrough, ::testing::ValuesIn(kPlaythroughs),
                         [](const auto& info) { return std::string(info.param.episode); });

TEST(EpisodeLint, TheShippedContentPasses) {
    const PlayerRun run = Tapeplay({"lint"});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(run.out, "lint: no problems\n");
}

TEST(EpisodeLint, NamesAMissingClipAndAnUnknownOperationInTheScene) {
    TempContent scratch;
    nlohmann::json scene = nlohmann::json::parse(
        ReadAll(fs::path(TAPEPLAY_TEST_CONTENT_DIR) / "scenes/episode1.json"));
    bool clipChanged = false, bindingChanged = false;
    // Walks the parsed scene and plants two mistakes, a clip path with no file behind it and a
    // misspelt operation on the right button. The flags record that both places were found; in a
    // reshaped scene the loop could change nothing, and the lint result would prove nothing.
    for (auto& object : scene["objects"]) {
        if (object["name"] == "Tape1End") {
            object["components"][0]["clip"] = "tape1/Tape1Lost.mp4";
            clipChanged = true;
        }
        if (object["name"] == "Canvas") {
            for (auto& panel : object["children"]) {
                if (panel["name"] != "buttons") continue;
                for (auto& button : panel["children"]) {
                    if (button["name"] != "RightAnswer") continue;
                    for (auto& c : button["components"])
                        if (c["type"] == "Button") {
                            // One letter short of Tape1Scene2RightAnswer, so no operation matches.
                            c["onClick"][0]["op"] = "Tape1Scene2RightAnswr";
                            bindingChanged = true;
                        }
                }
            }
        }
    }
    ASSERT_TRUE(clipChanged && bindingChanged)
        << "the episode 1 scene no longer has the expected shape";
    const fs::path copy = scratch.root() / "episode1.json";
    scratch.Write("episode1.json", scene.dump(2));

    // The clips option still points at the generated clips, so the copy's other clips are found
    // and only the renamed one is reported.
    const PlayerRun run = Tapeplay({"lint", copy.string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "");
    // The count shows that lint reports the two planted mistakes and nothing else; the newline in
    // front makes sure the summary starts a line of its own.
    EXPECT_NE(run.out.find("\nlint: 2 problems\n"), std::string::npos) << run.out;
    std::string clipLine, opLine;
    std::istringstream in(run.out);
    for (std::string line; std::getline(in, line);) {
        if (line.find("Tape1Lost.mp4") != std::string::npos) clipLine = line;
        if (line.find("Tape1Scene2RightAnswr") != std::string::npos) opLine = line;
    }
    const std::string missing =
        (fs::path(TAPEPLAY_TEST_CLIPS_DIR) / "tape1/Tape1Lost.mp4").string();
    EXPECT_EQ(clipLine, copy.string() + ": Tape1End: the clip file " + missing + " does not exist")
        << run.out;
    // Only the start and the tail of this line are compared, because the path between them
    // contains the object's position in the scene's list, which may change.
    EXPECT_EQ(opLine.rfind(copy.string() + ": /objects/", 0), 0u) << run.out;
    EXPECT_NE(
        opLine.find("/onClick/0/op: the object 'Controller' has no component with an operation "
                    "named 'Tape1Scene2RightAnswr'"),
        std::string::npos)
        << run.out;
}

TEST(EpisodeLint, NamesAControllerFieldTheSceneLeftUnset) {
    TempContent scratch;
    nlohmann::json scene = nlohmann::json::parse(
        ReadAll(fs::path(TAPEPLAY_TEST_CONTENT_DIR) / "scenes/episode2.json"));
    size_t erased = 0;
    // erase returns how many keys it removed, so erased is 1 only if the controller's first
    // component had Tape2End.
    for (auto& object : scene["objects"])
        if (object["name"] == "Controller") erased = object["components"][0].erase("Tape2End");
    ASSERT_EQ(erased, 1u) << "the episode 2 scene no longer has the expected shape";
    const fs::path copy = scratch.root() / "episode2.json";
    scratch.Write("episode2.json", scene.dump(2));

    const PlayerRun run = Tapeplay({"lint", copy.string()});
    EXPECT_EQ(run.exitCode, 1);
    // Compared whole: one finding, then the summary, which has the singular "problem" for a count
    // of one.
    EXPECT_EQ(run.out,
              copy.string() + ": Controller: the field 'Tape2End' is not set\nlint: 1 problem\n");
}

}  // namespace
}  // namespace tp::testing
