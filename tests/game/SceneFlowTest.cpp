// The splash timer and the main menu's hand-over to the episodes, on inline scenes.

#include <gtest/gtest.h>

#include "ads/AdsManger.h"
#include "game/MainMenu.h"
#include "game/MenuReturn.h"
#include "game/SplashScript.h"
#include "platform/engine/Settings.h"
#include "platform/ui/Widgets.h"
#include "tests/support/EngineFixture.h"

namespace tp::testing {
namespace {

using Lines = std::vector<std::string>;

// No AdsManger object is in this scene, so a game started from it reaches the menu with
// AdsManger::Instance unset. The tests that need the path without ads start from it.
const std::string kSplash =
    R"({"name": "splash", "objects": [{"name": "Splash", "components": [{"type": "SplashScript"}]}]})";
// The Ads object is persistent because it has to outlive the splash: the menu's buttons ask it for
// an ad after scene 0 is gone. The names u1 to u3 come back in the trace, as in "sdk primary ready
// u3 false".
const std::string kAdsSplash = R"({"name": "splash", "objects": [
    {"name": "Splash", "components": [{"type": "SplashScript"}]},
    {"name": "Ads", "persistent": true, "components": [{"type": "AdsManger",
      "primaryInter1": "u1", "primaryInter2": "u2", "primaryInter3": "u3",
      "fallbackInter1": "fb1", "fallbackInter2": "fb2"}]}]})";
// The ops are looked up by name on the object "Menu", so renaming the object or an op here cuts
// the button off from MainMenu.
const std::string kMenu =
    R"({"name": "menu", "objects": [{"name": "Menu", "components": [{"type": "MainMenu"}],
    "children": [
      {"name": "Episode1", "components": [{"type": "Button", "onClick": [{"target": "Menu", "op": "LoadEpisode1"}]}]},
      {"name": "Episode2", "components": [{"type": "Button", "onClick": [{"target": "Menu", "op": "LoadEpisode2"}]}]},
      {"name": "Episode3", "components": [{"type": "Button", "onClick": [{"target": "Menu", "op": "LoadEpisode3"}]}]}]}]})";
std::string Episode(int n) {
    return R"({"name": "episode)" + std::to_string(n) + R"(", "objects": []})";
}

// Every primary load fills (fill 1) or none does (fill 0); the fallback never fills.
std::string AdsConfig(int fill) {
    // The ad_length of 5 is what the pause test outlasts with its 5.1 seconds. The latencies, 0.1
    // to start and 0.5 to load, are over long before the menu opens at 6 seconds.
    return R"({"primary": {"load_latency": 0.5, "fill": )" + std::to_string(fill) +
           R"(, "display_fail": 0, "ad_length": 5, "init_latency": 0.1},
       "fallback": {"load_latency": 0.5, "fill": 0, "display_fail": 0, "ad_length": 5}})";
}

class SceneFlow : public EngineFixture {
protected:
    // The place in this list is the build index: splash 0, menu 1, episode n at n + 1, which is
    // why the trace says "scene 3 episode2". ads.json is written first so that it is in place when
    // the engine starts.
    void StartGame(const std::string& splash, int fill = 0) {
        content.Write("ads.json", AdsConfig(fill));
        Start({splash, kMenu, Episode(1), Episode(2), Episode(3)});
    }
    // Runs frames for the given seconds and notes the engine time of each exact match of the line.
    // It drains the trace as it goes, so other events of that span are lost to the caller. Two
    // matches in one frame give two entries, so a double load can't hide.
    std::vector<double> SceneLoadTimes(const std::string& line, double seconds) {
        std::vector<double> times;
        const double end = now() + seconds;
        while (now() < end) {
            Frame();
            for (const auto& l : TakeTrace())
                if (l == line) times.push_back(engine.time());
        }
        return times;
    }
    // A failed ASSERT leaves just this helper, not the test that called it, so later checks of
    // that test still run and may fail too.
    void Press(const std::string& button) {
        ASSERT_TRUE(Get<ui::Button>(button)->Click()) << button;
    }
};

TEST_F(SceneFlow, TheSplashOpensTheMenuOnceAfterSixSeconds) {
    StartGame(kSplash);
    // Twenty seconds reach far past the timer, so a repeated load would show as a second entry.
    auto times = SceneLoadTimes("scene 1 menu", 20);
    ASSERT_EQ(times.size(), 1u);
    EXPECT_NEAR(times[0], 6.0, 0.05);
}

TEST_F(SceneFlow, AnEarlyOpenSceneLoadsTheMenuOnceAndCancelsTheTimer) {
    StartGame(kSplash);
    Seconds(2);
    auto* splash = Get<SplashScript>("Splash");
    ASSERT_NE(splash, nullptr);
    splash->openScene();
    // Were the timer still pending, it would load the menu again at 6 seconds, inside the 20
    // seconds watched below.
    EXPECT_FALSE(splash->IsInvoking("openScene"));
    auto times = SceneLoadTimes("scene 1 menu", 20);
    ASSERT_EQ(times.size(), 1u);
    // The times count from the engine's start, not from the call: 2 seconds have passed, and the
    // load falls in a frame soon after.
    EXPECT_LT(times[0], 2.1);
    EXPECT_FALSE(log.Count(LogLevel::Error));
}

TEST_F(SceneFlow, EachEpisodeButtonAsksForAnAdThenLoadsItsEpisodeInTheNextFrame) {
    StartGame(kAdsSplash);  // nothing ever fills
    // One second past the splash's six, so the menu is the active scene.
    Seconds(7);
    const std::pair<const char*, const char*> cases[] = {{"Episode1", "scene 2 episode1"},
                                                         {"Episode2", "scene 3 episode2"},
                                                         {"Episode3", "scene 4 episode3"}};
    for (const auto& [button, scene] : cases) {
        // The round before ended in an episode, so the menu is loaded again. The load takes effect
        // in the next frame, and its events are thrown away so that the press's own stand alone in
        // the trace.
        engine.LoadScene(1);
        Frame();
        TakeTrace();
        Press(button);
        // Taken before another frame runs: the placements are asked within the click itself, u3
        // down to u1 and then the fallback.
        const Lines asked = TakeTrace();
        EXPECT_EQ(asked, (Lines{"sdk primary ready u3 false", "sdk primary ready u2 false",
                                "sdk primary ready u1 false", "sdk fallback ready false"}))
            << button;
        Frame();
        const Lines next = TakeTrace();
        EXPECT_NE(std::find(next.begin(), next.end(), scene), next.end()) << button;
    }
}

TEST_F(SceneFlow, ShownAdPausesTheGameAndTheEpisodeStillLoads) {
    StartGame(kAdsSplash, 1);
    Seconds(7);
    TakeTrace();
    Press("Episode2");
    Frame();
    const Lines lines = TakeTrace();
    EXPECT_EQ(lines.front(), "sdk primary ready u3 true");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "scene 3 episode2"), lines.end());
    // The episode is already loaded while the ad holds the game paused, so the load doesn't wait
    // for the ad to close.
    EXPECT_TRUE(engine.paused());
    Seconds(5.1);
    EXPECT_FALSE(engine.paused());
}

TEST_F(SceneFlow, TwoPressesBeforeTheSceneChangesEachAskForAnAdAndTheLastLoadWins) {
    StartGame(kAdsSplash);
    Seconds(7);
    TakeTrace();
    Press("Episode1");
    Press("Episode3");
    const Lines asked = TakeTrace();
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "sdk primary ready u3 false"), 2);
    // Both loads were requested before this frame. The later one replaces the earlier, so index 4,
    // episode 3, becomes active.
    Frame();
    EXPECT_EQ(engine.activeSceneIndex(), 4);
}

TEST_F(SceneFlow, WithNoAdManagerAPressWarnsOnceAndStillLoads) {
    StartGame(kSplash);
    Seconds(7);
    ASSERT_FALSE(AdsManger::Instance);
    TakeEvents();
    Press("Episode1");
    // With a trace kept, the warning is a trace event of its own kind, and not a second line
    // in the log; without one, it is the log's.
    const auto skipped = TakeEvents();
    ASSERT_EQ(skipped.size(), 1u);
    EXPECT_EQ(skipped[0].kind, TraceKind::AdSkipped);
    EXPECT_EQ(TraceLine(skipped[0]), "warn no ad manager is live: the interstitial is skipped");
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    Frame();
    EXPECT_EQ(engine.activeSceneIndex(), 2);

    engine.LoadScene(1);
    Frame();
    // Without a sink the same press has to report through the log. The menu was loaded again
    // first, because the press above left it.
    engine.SetTraceSink(nullptr);
    Press("Episode1");
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "no ad manager is live: the interstitial is skipped"));
}

TEST_F(SceneFlow, MainMenuFromAnEpisodeReturnsThroughTheInterstitialAsAnEpisodesEndDoes) {
    // StartGame is not used here, since its episode 1 is empty and this test needs a MenuReturn in
    // it.
    content.Write("ads.json", AdsConfig(1));
    Start(
        {kAdsSplash, kMenu,
         R"({"name": "episode1", "objects": [{"name": "Progress", "components": [{"type": "MenuReturn"}]}]})",
         Episode(2), Episode(3)});
    Seconds(7);
    Press("Episode1");
    // The ad takes 5 seconds and a load 0.5, so 5.5 of the 6 seconds are used at most.
    Seconds(6);  // the ad before the episode has closed, and the next one is ready
    ASSERT_EQ(engine.activeSceneIndex(), 2);
    TakeTrace();
    auto* back = Get<MenuReturn>("Progress");
    ASSERT_NE(back, nullptr);
    back->OpenMainMenu();
    Frame();
    // The whole frame is compared, so the order counts: the ad is asked for and shown, then the
    // menu loads, and the ad's displayed event comes after that.
    EXPECT_EQ(TakeTrace(), (Lines{"sdk primary ready u3 true", "sdk primary show u3",
                                  "scene 1 menu", "sdk primary event displayed u3"}));
    EXPECT_EQ(engine.activeSceneIndex(), 1);
    EXPECT_TRUE(engine.paused());  // under the ad, as after an episode's end
}

}  // namespace
}  // namespace tp::testing
