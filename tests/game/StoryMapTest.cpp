// The story map: exploring an episode's C++ controller and exploring the same episode as
// story data find the same map; the maps in docs/ are the ones `tapeplay map` makes now;
// and Graphviz draws them.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "apps/runner/StoryDataMap.h"
#include "apps/runner/StoryExplorer.h"
#include "game/StoryController.h"
#include "tests/e2e/RunProgram.h"
#include "tests/game/StoryTwin.h"
#include "tests/support/EngineFixture.h"

namespace tp::testing {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps line endings as they are, so that files compare byte for byte. A file that
// can't be opened gives an empty string and no error, which the callers notice through their own
// checks.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The texts the shipped content lists for exploring the episode.
runner::TypedAnswers Answers(int episode) {
    std::ifstream in(fs::path(TAPEPLAY_TEST_CONTENT_DIR) / "map-answers.json");
    // The third argument makes malformed JSON throw, which fails the test; the last one allows
    // comments in the file.
    const auto doc = nlohmann::json::parse(in, nullptr, true, /*ignore_comments=*/true);
    runner::TypedAnswers out;
    const std::string scene = "episode" + std::to_string(episode);
    // The document is const, and operator[] on a const object must not be given a missing key, so
    // the check has to come first. An episode that isn't listed yields an empty set of answers.
    if (doc.contains(scene))
        for (const auto& [field, texts] : doc[scene].items())
            out[field] = texts.get<std::vector<std::string>>();
    return out;
}

// Explores one episode and returns its map as DOT text. The scene index is episode + 1, as splash
// and menu take 0 and 1. The answers come from the shipped content even when another folder is
// explored, so both forms of an episode are given the same texts.
std::string Explore(const fs::path& content, int episode) {
    runner::GameOptions options;
    options.contentDir = content.string();
    options.clipsDir = TAPEPLAY_TEST_CLIPS_DIR;
    // The same map name is used for all episodes and both controllers, so it can't cause a
    // difference between two DOT texts.
    runner::StoryMap map("episode");
    std::set<std::string> unlisted;
    std::string error;
    EXPECT_TRUE(runner::ExploreScene(options, episode + 1, Answers(episode), map, unlisted, error))
        << error;
    EXPECT_TRUE(unlisted.empty());
    return map.ToDot();
}

class StoryMapTwins : public ::testing::TestWithParam<int> {};

TEST_P(StoryMapTwins, TheStoryExploresToTheSameMapAsItsController) {
    const int episode = GetParam();
    TempContent scratch;
    const std::string code = Explore(EpisodeContent(scratch, episode, Controller::Code), episode);
    const std::string data = Explore(EpisodeContent(scratch, episode, Controller::Story), episode);
    // Two maps that were both empty would be equal. The way back to the menu and a retry must be
    // in the controller's map before the comparison means anything.
    EXPECT_NE(code.find("\"scene 1\" [label=\"scene 1: menu\""), std::string::npos) << code;
    EXPECT_NE(code.find("label=\"try again\""), std::string::npos) << code;
    EXPECT_EQ(data, code);
}

INSTANTIATE_TEST_SUITE_P(Episodes, StoryMapTwins, ::testing::Values(1, 2, 3));

// A content folder and the base names of its maps: "ferry" stands for ferry.svg and ferry.dot.
struct MappedContent {
    const char* content;
    std::vector<const char*> maps;
};

TEST(StoryMapDocs, AreTheMapsTapeplayMakesNow) {
    const MappedContent contents[] = {
        {TAPEPLAY_TEST_CONTENT_DIR, {"episode1", "episode2", "episode3"}},
        {TAPEPLAY_TEST_FERRY_DIR, {"ferry"}}};
    for (const auto& c : contents) {
        TempContent out;
        // Runs without --dot-only, so the drawings are made as well, and the test needs Graphviz
        // to be installed.
        const ProgramResult run =
            RunProgram(TAPEPLAY_BIN, {"--content", c.content, "--clips", TAPEPLAY_TEST_CLIPS_DIR,
                                      "map", "--out", out.root().string()});
        // The files read below exist only after a good run, so a failure ends the test here, with
        // the remaining folders unchecked.
        ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
        EXPECT_EQ(run.err, "");
        for (const char* name : c.maps) {
            const fs::path svg = out.root() / (std::string(name) + ".svg");
            // A drawing is just checked for being there, while the DOT text below must match the
            // one in docs byte for byte. Any change to how maps are written therefore means
            // remaking those files.
            EXPECT_NE(ReadAll(svg).find("<svg"), std::string::npos) << svg << " was not drawn";
            const fs::path docs =
                fs::path(TAPEPLAY_TEST_DOCS_DIR) / "maps" / (std::string(name) + ".dot");
            EXPECT_EQ(ReadAll(out.root() / (std::string(name) + ".dot")), ReadAll(docs))
                << docs << " is out of date: remake the maps as docs/story-authoring.md says";
        }
    }
}

TEST(StoryMapDocs, ABrokenAnswersFileIsNamedWithItsPlace) {
    TempContent scratch;
    // The array mixes a text with a number, so the field exists and is an array but one item has
    // the wrong type. The message names the field, not the item, and prints the slashes of its
    // path as they are.
    scratch.Write("answers.json", R"({"episode1": {"Canvas/inputText/Field": ["yes", 3]}})");
    const ProgramResult run =
        RunProgram(TAPEPLAY_BIN, {"--content", TAPEPLAY_TEST_CONTENT_DIR, "map", "--dot-only",
                                  "--out", scratch.root().string(), "--answers",
                                  (scratch.root() / "answers.json").string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err,
              "tapeplay: " + (scratch.root() / "answers.json").string() +
                  ": /episode1/Canvas/inputText/Field: expected an array of texts to type\n");
}

// The map reads an ad break from the trace's events, not from their wording: with no ad
// manager live, the break is a warning in the trace, and the hand-back is still an interstitial.
TEST(StoryMapAdBreaks, AnInterstitialSkippedForWantOfAnAdManagerIsStillMapped) {
    TempContent scratch;
    const fs::path content = scratch.root() / "content";
    // The edit below is made on a copy, so the shipped content that other tests read stays as it
    // was.
    fs::copy(TAPEPLAY_TEST_CONTENT_DIR, content, fs::copy_options::recursive);
    const fs::path splash = content / "scenes" / "splash.json";
    auto scene = nlohmann::json::parse(ReadAll(splash));
    auto& objects = scene["objects"];
    const auto before = objects.size();
    objects.erase(std::remove_if(objects.begin(), objects.end(),
                                 [](const auto& o) { return o["name"] == "AdsManager"; }),
                  objects.end());
    // Exactly one object must have gone. If the manager were renamed in the content, nothing would
    // be removed and the test would pass through the ordinary ad path without testing the skip.
    ASSERT_EQ(objects.size(), before - 1);
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before Explore reads it.
    std::ofstream(splash, std::ios::binary) << scene.dump();

    const std::string dot = Explore(content, 1);
    // The text stops before the closing bracket, so the edge may carry further attributes.
    EXPECT_NE(dot.find(R"("clip Tape1End" -> "scene 1" [label="interstitial")"), std::string::npos)
        << dot;
}

// Found by the fuzzer: a story's references lint reports (a panel with no question, a clip not
// listed under 'clips') were edges to nodes the map never declared, which Graphviz draws as
// bare ids.
class StoryMapOfABrokenStory : public EngineFixture {};

TEST_F(StoryMapOfABrokenStory, DeclaresEveryNodeAnEdgeNames) {
    // Two references lead nowhere: B asks on Canvas/Other, which has no question, and the button
    // Yes plays C, which isn't among the clips. B itself is reached by nothing, yet its edge is
    // mapped and needs both its ends.
    Start({R"({"name": "s", "objects": [
      {"name": "A", "components": [{"type": "VideoPlayer", "clip": "a.mp4", "length": 1, "playOnAwake": true}]},
      {"name": "B", "active": false, "components": [{"type": "VideoPlayer", "clip": "b.mp4", "length": 1}]},
      {"name": "C", "active": false, "components": [{"type": "VideoPlayer", "clip": "c.mp4", "length": 1}]},
      {"name": "Canvas", "children": [
        {"name": "Pick", "active": false, "children": [{"name": "Yes", "components": [{"type": "Button"}]}]},
        {"name": "Other", "active": false, "components": [{"type": "Text", "text": "Other?"}]}]},
      {"name": "Story", "components": [{"type": "StoryController",
        "clips": [{"clip": "A", "end": {"ask": "Canvas/Pick"}}, {"clip": "B", "end": {"ask": "Canvas/Other"}}],
        "questions": [{"panel": "Canvas/Pick", "buttons": [{"button": "Canvas/Pick/Yes", "play": "C"}]}]}]}]})"});
    const auto* story = Get<StoryController>("Story");
    ASSERT_NE(story, nullptr);
    runner::StoryMap map("s");
    // The map is made from the controller's data alone; no script is played and no answers are
    // needed.
    runner::MapStoryData(*story, engine.buildOrder(), map);
    std::set<std::string> ids;
    for (const auto& n : map.nodes()) ids.insert(n.id);
    for (const auto& e : map.edges()) {
        EXPECT_EQ(ids.count(e.from), 1u) << e.from;
        EXPECT_EQ(ids.count(e.to), 1u) << e.to;
    }
    // The doubled backslash is meant: DOT writes a line break in a label as a backslash and an n,
    // two characters. The words "Other?" come from the panel's own Text.
    EXPECT_NE(map.ToDot().find("label=\"Other?\\n(no question)\""), std::string::npos)
        << map.ToDot();
}

}  // namespace
}  // namespace tp::testing
