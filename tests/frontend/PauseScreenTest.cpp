// The pause screen's way back to the menu and its subtitles switch, and Esc as a phone's back
// button on the ad screens.

#include <gtest/gtest.h>

#include "platform/ad_sdk/AdScreens.h"
#include "platform/engine/PlayerProfile.h"
#include "platform/frontend/AdOverlay.h"
#include "platform/frontend/PlayerInput.h"
#include "tests/support/EngineFixture.h"

namespace tp::frontend {
namespace {

using Lines = std::vector<std::string>;

const std::string kSplash = R"({"name": "splash", "objects": []})";
const std::string kMenu = R"({"name": "menu", "objects": [{"name": "Title"}]})";
const std::string kEpisode = R"({"name": "episode1", "objects": [
    {"name": "Clip", "components": [{"type": "VideoPlayer", "clip": "a.mp4", "length": 30, "playOnAwake": true}]},
    {"name": "Progress", "components": [{"type": "MenuReturn"}]}]})";

class PauseScreen : public testing::EngineFixture {
protected:
    PauseScreen() {
        Start({kSplash, kMenu, kEpisode});
        input = std::make_unique<PlayerInput>(engine);
    }
    void Load(int index) {
        engine.LoadScene(index);
        Frames(2);
        input->Refresh();
        TakeTrace();
    }
    Lines Ids() const {
        Lines ids;
        for (const auto& item : input->pauseMenu().items()) ids.push_back(item.id);
        return ids;
    }
    void Key(frontend::Key key) {
        KeyPress k;
        k.key = key;
        input->KeyDown(k);
    }
    std::unique_ptr<PlayerInput> input;
};

TEST_F(PauseScreen, MainMenuLoadsTheMenuAtOnceFromAnEpisode) {
    Load(2);
    Key(Key::Escape);
    ASSERT_EQ(Ids(), (Lines{"resume", "main-menu", "subtitles", "quit"}));
    Key(Key::Down);  // the arrows move the focus like Tab
    Key(Key::Enter);
    EXPECT_FALSE(input->pauseOpen());
    EXPECT_FALSE(engine.paused());
    Frame();
    EXPECT_EQ(TakeTrace(),
              (Lines{"warn no ad manager is live: the interstitial is skipped", "scene 1 menu"}));

    // The menu offers no way back to itself.
    input->Refresh();
    Key(Key::Escape);
    EXPECT_EQ(Ids(), (Lines{"resume", "subtitles", "quit"}));
}

TEST_F(PauseScreen, TheSubtitlesSwitchAndCAreRememberedInTheProfile) {
    Load(2);
    EXPECT_TRUE(input->subtitles());
    Key(Key::Subtitles);
    EXPECT_FALSE(input->subtitles());
    Key(Key::Escape);
    EXPECT_EQ(input->pauseMenu().items()[2].label, "Subtitles: off");
    Key(Key::Tab);
    Key(Key::Tab);
    Key(Key::Enter);
    EXPECT_TRUE(input->subtitles());
    EXPECT_EQ(input->pauseMenu().items()[2].label, "Subtitles: on");
    Key(Key::Subtitles);  // C works on the pause screen too
    EXPECT_FALSE(engine.Service<PlayerProfile>()->subtitles());
    // A new front end (the next run) starts as the player left it.
    EXPECT_FALSE(PlayerInput(engine).subtitles());
}

TEST_F(PauseScreen, EscClosesAnAdOnlyOnceItsCloseButtonShowsAndClosesTheDebugger) {
    Load(1);
    adsdk::AdScreens screens(engine);
    AdOverlay overlay;
    auto sync = [&] {
        const bool up = overlay.Sync(&screens);
        input->SetModal(up ? &overlay.menu() : nullptr,
                        [&](const std::string& id) { overlay.Press(id); });
    };
    adsdk::AdScreen ad;
    ad.network = "primary";
    ad.unit = "u1";
    ASSERT_TRUE(screens.Open(ad));
    sync();
    Key(Key::Escape);
    EXPECT_FALSE(screens.closeRequested());
    EXPECT_FALSE(input->pauseOpen());  // Esc on an ad never opens the pause screen behind it
    screens.Current("primary")->closable = true;
    sync();
    Key(Key::Escape);
    EXPECT_TRUE(screens.closeRequested());
    screens.Dismiss();

    screens.ShowDiagnostics({});
    sync();
    Key(Key::Escape);
    EXPECT_EQ(screens.diagnostics(), nullptr);
}

}  // namespace
}  // namespace tp::frontend
