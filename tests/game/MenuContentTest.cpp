// The shipped splash and menu scenes: the title, the episode buttons, the developer panel and
// where its buttons lead.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ads/AdsManger.h"
#include "platform/ui/Widgets.h"
#include "tests/support/EngineFixture.h"

namespace tp::testing {
namespace {

using Lines = std::vector<std::string>;

// Starts the engine on the shipped splash and menu, with fixed ad settings and empty scenes in
// place of the episodes. Each test lets the splash run out where it needs the menu, then inspects
// objects or clicks panel buttons. What a click does is read from the trace, so the trace is
// emptied just before the click. Options have to be set before StartShipped.
std::string Shipped(const std::string& relative) {
    std::ifstream in(std::filesystem::path(TAPEPLAY_TEST_CONTENT_DIR) / relative, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class MenuContent : public EngineFixture {
protected:
    void StartShipped() {
        content.Write("ads.json", R"({"primary": {"load_latency": 0.5, "fill": 1, "display_fail": 0, "ad_length": 5},
            "fallback": {"load_latency": 0.5, "fill": 1, "display_fail": 0, "ad_length": 5}})");
        const std::string episode = R"({"name": "episode", "objects": []})";
        // The splash is scene 0 and the menu scene 1; the stubs fill 2 to 4, one for each of the
        // three episode buttons.
        Start({Shipped("scenes/splash.json"), Shipped("scenes/menu.json"), episode, episode, episode});
    }
};

TEST_F(MenuContent, TheSplashShowsTheTitleAndHoldsAPersistentAdManager) {
    StartShipped();
    ASSERT_NE(ui::FindText(*Obj("Title")), nullptr);
    EXPECT_EQ(ui::FindText(*Obj("Title"))->text, "tapeplay");
    GameObject* ads = Obj("AdsManager");
    ASSERT_NE(ads, nullptr);
    EXPECT_TRUE(ads->persistent());
    EXPECT_EQ(AdsManger::Instance.get(), ads->GetComponent<AdsManger>());
    Seconds(6.1);
    EXPECT_EQ(engine.activeSceneIndex(), 1);
    EXPECT_TRUE(AdsManger::Instance) << "the ad manager outlives the splash";
}

// Only --dev opens the panel: not a settings line, not the environment.
TEST_F(MenuContent, TheDeveloperPanelIsHiddenWithoutDev) {
    options.settings.Set("dev", "1");
    ::setenv("dev", "1", 1);
    // The variable is set only around the start, so tests that run later in this process do not
    // inherit it.
    StartShipped();
    ::unsetenv("dev");
    Seconds(6.1);
    // The panel has to exist and be inactive: hidden, not left out of the scene.
    ASSERT_NE(Obj("DevPanel"), nullptr);
    EXPECT_FALSE(Obj("DevPanel")->activeInHierarchy());
    for (const char* button : {"Episode1", "Episode2", "Episode3"}) {
        ASSERT_NE(Get<ui::Button>(button), nullptr) << button;
        EXPECT_TRUE(Obj(button)->activeInHierarchy()) << button;
        EXPECT_NE(ui::FindText(*Obj(button)), nullptr) << button;
    }
}

TEST_F(MenuContent, WithDevThePanelButtonsReachTheAdManager) {
    options.dev = true;
    StartShipped();
    Seconds(6.1);
    ASSERT_TRUE(Obj("DevPanel")->activeInHierarchy());
    // Each button with the first trace line its click must produce.
    const std::pair<const char*, const char*> cases[] = {
        {"ShowRewardedVideo", "sdk primary rewarded_ready rewarded-unit-1 false"},
        {"InitializeRewardedAds", "sdk primary subscribe rewarded_loaded"},
        {"ShowBanner", "sdk primary show_banner 5c1e7a93d04b28f6"},
        {"HideBanner", "sdk primary hide_banner 5c1e7a93d04b28f6"},
        {"TestIntegration", "sdk primary debugger"},
        {"loadInters", "sdk fallback load"},
    };
    for (const auto& [button, call] : cases) {
        // Drops the lines of the previous button and of the start-up, so that front() below
        // belongs to this click.
        TakeTrace();
        ASSERT_NE(Get<ui::Button>(std::string("DevPanel/") + button), nullptr) << button;
        ASSERT_TRUE(Get<ui::Button>(std::string("DevPanel/") + button)->Click()) << button;
        const Lines lines = TakeTrace();
        ASSERT_FALSE(lines.empty()) << button;
        // Just the first line is compared; a click may trace more after it.
        EXPECT_EQ(lines.front(), call) << button;
    }
    EXPECT_TRUE(log.Contains(LogLevel::Info, "show banner"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "hide banner"));
}

TEST_F(MenuContent, ThePanelButtonsWarnWhenNoAdManagerIsLive) {
    options.dev = true;
    StartShipped();
    Seconds(6.1);
    engine.Destroy(Obj("AdsManager"));
    // Lets the destruction take effect before the click.
    Frame();
    TakeTrace();
    Get<ui::Button>("DevPanel/ShowBanner")->Click();
    // The whole trace is compared, so an sdk call beside the warning would fail the test too.
    EXPECT_EQ(TakeTrace(),
              std::vector<std::string>{"warn no ad manager is live: ShowBanner is skipped"});
}

}  // namespace
}  // namespace tp::testing
