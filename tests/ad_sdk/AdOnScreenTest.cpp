// The ad on screen as both simulated networks show it: each describes its own screen, and the
// one countdown runs it the same way for both, whichever network's ad is up.

#include <gtest/gtest.h>

#include "tests/ad_sdk/NetworkFixture.h"

namespace tp::testing {
namespace {

using Lines = std::vector<std::string>;

// Three shows with one signature, so a test can pick which network's ad goes up from a table. The
// primary network holds an interstitial "u" and a rewarded ad "rv"; the fallback shows its
// interstitial at placement "p".
class AdOnScreen : public NetworkFixture {
protected:
    // Both networks started, the fallback set up, and each unit below loaded.
    void StartBoth() {
        // Fill 1 and display failure 0 leave nothing to chance, and zero latency lets two frames
        // finish a load. The length of 4 seconds puts the close button at 2.
        StartNetworks(NetworkConfig(1, 0, 0, 4));
        // No key is given here, which is why the primary ads below are expected to be test ads.
        BeginPrimary();
        fallback->Agent().Setup("app", {"p"});
        TakeTrace();
    }
    // Runs again for each case, because showing an ad uses it up.
    void LoadAll() {
        primary->FetchInterstitial("u");
        primary->FetchRewarded("rv");
        fallback->Agent().FetchInterstitial();
        Frames(2);
        TakeTrace();
    }

public:  // the table below takes their addresses
    void ShowPrimary() { primary->PresentInterstitial("u"); }
    void ShowRewarded() { primary->PresentRewarded("rv"); }
    void ShowFallback() { fallback->Agent().PresentInterstitial("p"); }
};

// The house ads' looks as the players have always seen them.
const adsdk::AdLook kSponsored{"Sponsored", {0.13f, 0.55f, 0.92f, 1}};
const adsdk::AdLook kRewarded{"Rewarded video", {0.55f, 0.36f, 0.96f, 1}};

TEST_F(AdOnScreen, EachNetworkDescribesItsAdAndOneCountdownRunsIt) {
    StartBoth();
    const struct {
        const char* name;
        void (AdOnScreen::*show)();
        const char* network;
        const char* shownName;
        const char* unit;
        adsdk::AdKind kind;
        bool testAd;
        const adsdk::AdLook& look;
    } cases[] = {
        {"primary interstitial", &AdOnScreen::ShowPrimary, "primary", "Primary ad network", "u",
         adsdk::AdKind::Interstitial, true, kSponsored},
        {"primary rewarded", &AdOnScreen::ShowRewarded, "primary", "Primary ad network", "rv",
         adsdk::AdKind::Rewarded, true, kRewarded},
        {"fallback", &AdOnScreen::ShowFallback, "fallback", "Fallback ad network", "p",
         adsdk::AdKind::Interstitial, false, kSponsored},
    };
    // The cases share one engine, so each has to end with its ad closed and the engine running
    // before the next can start.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoadAll();
        (this->*c.show)();
        // Read before any frame has run, so the countdown is still at its exact starting values.
        // Later checks ask the screens again, since the ad may be gone by then.
        const adsdk::AdScreen* ad = screens->ad();
        ASSERT_NE(ad, nullptr);
        EXPECT_EQ(ad->network, c.network);
        EXPECT_EQ(ad->name, c.shownName);
        EXPECT_EQ(ad->unit, c.unit);
        EXPECT_EQ(ad->kind, c.kind);
        EXPECT_EQ(ad->testAd, c.testAd);
        EXPECT_EQ(ad->look.heading, c.look.heading);
        EXPECT_EQ(ad->look.accent, c.look.accent);
        // The whole length and half of it, exactly, so the first frame reads "4 s" and "2".
        EXPECT_EQ(ad->secondsLeft, 4);
        EXPECT_EQ(ad->closableIn, 2);
        EXPECT_FALSE(ad->closable);
        EXPECT_TRUE(engine.paused());

        Seconds(1);
        EXPECT_NEAR(screens->ad()->secondsLeft, 3, 0.02);
        EXPECT_NEAR(screens->ad()->closableIn, 1, 0.02);
        EXPECT_FALSE(screens->Close()) << "no close button before half the length";
        // Brings the total to 2.05 seconds, just past half of 4. The wait until closable stops at
        // 0 and does not go negative.
        Seconds(1.05);
        EXPECT_TRUE(screens->ad()->closable);
        EXPECT_EQ(screens->ad()->closableIn, 0);
        EXPECT_TRUE(screens->Close());
        ASSERT_NE(screens->ad(), nullptr) << "the close takes effect in the next frame";
        Frame();
        EXPECT_EQ(screens->ad(), nullptr);
        EXPECT_FALSE(engine.paused());
    }
}

// Only one ad can be on screen, whichever network owns it. The later show fails with code 6, in
// the later network's own event form, while the first ad keeps its countdown.
TEST_F(AdOnScreen, AShowOverTheOtherNetworksAdFailsAndLeavesThatAdRunning) {
    const struct {
        const char* name;
        void (AdOnScreen::*first)();
        void (AdOnScreen::*second)();
        const char* firstNetwork;
        std::string failed;
        // Empty for the fallback, which raises no event when its ad closes.
        Lines closed;  // the first network's events when its ad goes
    } cases[] = {
        {"fallback over primary",
         &AdOnScreen::ShowPrimary,
         &AdOnScreen::ShowFallback,
         "primary",
         "sdk fallback event show_failed 6",
         {"sdk primary event hidden u"}},
        {"primary over fallback",
         &AdOnScreen::ShowFallback,
         &AdOnScreen::ShowPrimary,
         "fallback",
         "sdk primary event display_failed u 6",
         {}},
    };
    StartBoth();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoadAll();
        (this->*c.first)();
        Seconds(1);
        // Drops the first ad's own events, so the failure is the only line left to compare.
        TakeTrace();
        (this->*c.second)();
        Frame();
        EXPECT_EQ(Events(), Lines{c.failed});
        ASSERT_NE(screens->ad(), nullptr);
        EXPECT_EQ(screens->ad()->network, c.firstNetwork);
        EXPECT_NEAR(screens->ad()->secondsLeft, 3, 0.05) << "its countdown goes on";
        // About 2.05 seconds have now run, past the half of 4, so the close is accepted. Had the
        // failed show restarted the countdown, it would be refused.
        Seconds(1.05);
        EXPECT_TRUE(screens->Close());
        Frame();
        EXPECT_EQ(screens->ad(), nullptr);
        EXPECT_FALSE(engine.paused());
        EXPECT_EQ(Events(), c.closed);
        // Longer than a whole 4 second ad, so a show that had merely been queued would have time
        // to appear.
        Seconds(5);
        EXPECT_EQ(screens->ad(), nullptr) << "the failed show left nothing to come up later";
    }
}

}  // namespace
}  // namespace tp::testing
