// The menu asks whether an episode's clips can play before it starts it: one that cannot says it
// needs a connection and does not start (no interstitial, no scene change); the menu offers its
// episodes for keeping where the front end keeps clips.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/ui/Widgets.h"
#include "platform/video/SceneClips.h"
#include "platform/video/VideoPlayer.h"
#include "tests/support/EngineFixture.h"

namespace tp::testing {
namespace {

using video::ClipReach;

// Drives the shipped menu against a scripted clip backend that records what it is asked and
// offered. A click on Episode1 makes the menu ask CanPlay about that scene's clips, frame after
// frame while the reply is Checking; the final answer leads either to the NeedsConnection dialog
// or through an interstitial to the episode. Apart from that, the menu hands its episodes to
// OfferKeeping, and an empty list takes the offer back. Tests call StartMenu first, then change
// the backend's answer as they go.
std::string Shipped(const std::string& relative) {
    std::ifstream in(std::filesystem::path(TAPEPLAY_TEST_CONTENT_DIR) / relative, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A clip that is nothing but a length, so the scenes can name clips without video files behind
// them.
class FixedClip : public video::ClipSource {
public:
    explicit FixedClip(double length) : length_(length) {}
    double length() const override { return length_; }

private:
    double length_;
};

// A front end that looks for a few frames before it answers, and keeps clips.
class LookingBackend : public video::ClipBackend {
public:
    std::unique_ptr<video::ClipSource> Open(const std::string&, double lengthHint,
                                            std::string&) override {
        // A hint of zero or less becomes 1 s. The path and the error are ignored, so opening
        // always succeeds.
        return std::make_unique<FixedClip>(lengthHint > 0 ? lengthHint : 1);
    }
    ClipReach CanPlay(const std::vector<std::string>& paths) override {
        // Calls answered with Checking are recorded as well, which lets a test count how often the
        // menu asked.
        asked.push_back(paths);
        // With looks at 2, the first two calls return Checking and the third returns answer. The
        // count then stays below 1, so later questions are answered at once.
        return looks-- > 0 ? ClipReach::Checking : answer;
    }
    void OfferKeeping(const std::vector<video::KeepOffer>& list) override {
        offers.push_back(list);
    }

    int looks = 2;
    ClipReach answer = ClipReach::NeedsConnection;
    std::vector<std::vector<std::string>> asked;
    std::vector<std::vector<video::KeepOffer>> offers;
};

// Episode 1 with two clips, one of them nested, one named twice.
constexpr const char* kEpisode1 = R"({"name": "episode1", "objects": [
    {"name": "A", "components": [{"type": "VideoPlayer", "clip": "tape1/A.mp4", "length": 1,
                                  "playOnAwake": true}]},
    {"name": "Group", "children": [
        {"name": "B", "active": false,
         "components": [{"type": "VideoPlayer", "clip": "tape1/B.mp4", "length": 1}]},
        {"name": "A2", "active": false,
         "components": [{"type": "VideoPlayer", "clip": "tape1/A.mp4", "length": 1}]}]}]})";

class MenuOffline : public EngineFixture {
protected:
    void StartMenu() {
        content.Write(
            "ads.json",
            R"({"primary": {"load_latency": 0.5, "fill": 1, "display_fail": 0, "ad_length": 5},
            "fallback": {"load_latency": 0.5, "fill": 1, "display_fail": 0, "ad_length": 5}})");
        const std::string empty = R"({"name": "episode", "objects": []})";
        // The episode with clips is scene 2, the one Episode1 opens; scenes 3 and 4 have none.
        Start(
            {Shipped("scenes/splash.json"), Shipped("scenes/menu.json"), kEpisode1, empty, empty});
        // Installed before any time passes, so the backend is in place when the menu comes up. The
        // folder given here is the one Clip() builds its expected paths from.
        video::InstallVideo(engine, content.root() / "clips", backend);
        Seconds(6.1);
        ASSERT_EQ(engine.activeSceneIndex(), 1);
        Seconds(1);  // the first interstitial is ready
        // Drops the start-up lines, so a later search of the trace sees just what the test itself
        // caused.
        TakeTrace();
    }
    std::string Clip(const std::string& name) const {
        return (content.root() / "clips" / name).string();
    }
    bool Shown(const std::string& name) const {
        // A missing object counts as not shown, so a false result does not prove that the object
        // exists.
        return Obj(name) != nullptr && Obj(name)->activeInHierarchy();
    }

    std::shared_ptr<LookingBackend> backend = std::make_shared<LookingBackend>();
};

TEST_F(MenuOffline, AnEpisodeThatCannotPlaySaysItNeedsAConnectionAndDoesNotStart) {
    StartMenu();
    ASSERT_FALSE(Shown("NeedsConnection"));
    ASSERT_TRUE(Get<ui::Button>("Episode1")->Click());
    // Taps while the backend looks change nothing.
    Get<ui::Button>("Episode1")->Click();
    Seconds(0.5);
    ASSERT_FALSE(backend->asked.empty());
    // Three players give two paths: A2 repeats A.mp4, which is listed once, and B counts although
    // it is nested and inactive.
    EXPECT_EQ(backend->asked.front(),
              (std::vector<std::string>{Clip("tape1/A.mp4"), Clip("tape1/B.mp4")}));
    // Two Checking replies and the final one make three; a second round started by the extra tap
    // would raise the count.
    EXPECT_EQ(backend->asked.size(), 3u) << "asked until it answers, once a frame";
    EXPECT_EQ(engine.activeSceneIndex(), 1);
    const auto lines = TakeTrace();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "needs connection episode1"), lines.end())
        << ::testing::PrintToString(lines);
    // The interstitial's trace line contains "show", so its absence means no ad was put up.
    for (const auto& line : lines) EXPECT_EQ(line.find("show"), std::string::npos) << line;
    ASSERT_TRUE(Shown("NeedsConnection"));
    EXPECT_NE(
        ui::FindText(*Obj("NeedsConnection/Panel/Body"))->text.find("Episode 1 needs a connection"),
        std::string::npos);
    // The dialog is the one layer that takes a press: the episode buttons beneath it do not.
    EXPECT_EQ(ui::TopModalLayer(engine), Obj("NeedsConnection"));
    EXPECT_TRUE(backend->offers.back().empty()) << "nothing but the dialog takes a tap";

    ASSERT_TRUE(Get<ui::Button>("NeedsConnection/Panel/OK")->Click());
    Frame();
    EXPECT_FALSE(Shown("NeedsConnection"));
    EXPECT_EQ(backend->offers.back().size(), 3u) << "offered again";
    // Back online, the same tap starts it through the interstitial.
    backend->answer = ClipReach::Playable;
    // The earlier click used up the Checking replies and left looks at -1, so this one is answered
    // on the first ask.
    ASSERT_TRUE(Get<ui::Button>("Episode1")->Click());
    Seconds(0.2);
    EXPECT_EQ(engine.activeSceneIndex(), 2);
    const auto after = TakeTrace();
    EXPECT_NE(std::find(after.begin(), after.end(), "sdk primary show inter-unit-3"), after.end())
        << ::testing::PrintToString(after);
}

TEST_F(MenuOffline, TheMenuOffersEachEpisodesClipsForKeepingWhileItIsUp) {
    StartMenu();
    // One list after more than a second on the menu: the offer is not repeated every frame.
    ASSERT_EQ(backend->offers.size(), 1u);
    const auto& offers = backend->offers.front();
    ASSERT_EQ(offers.size(), 3u);
    EXPECT_EQ(offers[0].name, "Episode 1");
    EXPECT_EQ(offers[0].paths,
              (std::vector<std::string>{Clip("tape1/A.mp4"), Clip("tape1/B.mp4")}));
    // An episode without clips keeps its place in the list, with no paths.
    EXPECT_TRUE(offers[1].paths.empty());
    backend->answer = ClipReach::Playable;
    Get<ui::Button>("Episode1")->Click();
    // Nothing has asked yet in this test, so the wait also has to cover the two Checking replies.
    Seconds(0.2);
    ASSERT_EQ(engine.activeSceneIndex(), 2);
    ASSERT_EQ(backend->offers.size(), 2u);
    EXPECT_TRUE(backend->offers.back().empty()) << "withdrawn as the menu goes";
}

TEST_F(MenuOffline, AScenesClipsAreNoneOutsideTheBuildOrder) {
    StartMenu();
    // Five scenes were started, indices 0 to 4, so 7 lies past the end and -1 before the start;
    // both give an empty list.
    EXPECT_TRUE(video::SceneClips(engine, 7).empty());
    EXPECT_TRUE(video::SceneClips(engine, -1).empty());
    EXPECT_TRUE(video::SceneClips(engine, 0).empty()) << "the splash plays no clip";
}

}  // namespace
}  // namespace tp::testing
