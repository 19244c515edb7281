/*
 * Checks which network calls the ad manager makes for each show request and each event, by
 * comparing the exact trace of scripted networks. An interstitial request walks down the primary
 * units u3, u2, u1 and ends at the fallback. A failed or hidden ad leads to fresh loads. The
 * doubles show only what a test tells them, so readiness is set by hand and no frames have to run
 * between a call and its trace.
 */
#include <gtest/gtest.h>

#include "tests/ads/AdsFixture.h"

namespace tp::testing {
namespace {

using Lines = std::vector<std::string>;

class AdsShow : public AdsFixture {
protected:
    void SetUp() override {
        StartWithDoubles();
        StartUp();
        Initialized();
    }
};

// One state of readiness and the full list of calls it must lead to. Since the whole trace is
// compared, an extra test or load fails the case too.
struct WaterfallCase {
    const char* name;
    std::set<std::string> ready;
    bool fallbackReady;
    Lines calls;
};

TEST_F(AdsShow, TheWaterfallStopsAtTheFirstReadyUnit) {
    const WaterfallCase cases[] = {
        {"third unit first", {"u3", "u2", "u1"}, true, {"sdk primary ready u3 true", "sdk primary show u3"}},
        {"then the second",
         {"u2", "u1"},
         true,
         {"sdk primary ready u3 false", "sdk primary ready u2 true", "sdk primary show u2"}},
        {"then the first",
         {"u1"},
         true,
         {"sdk primary ready u3 false", "sdk primary ready u2 false", "sdk primary ready u1 true",
          "sdk primary show u1"}},
        {"then the fallback, and one reload",
         {},
         true,
         {"sdk primary ready u3 false", "sdk primary ready u2 false", "sdk primary ready u1 false",
          "sdk fallback ready true", "sdk fallback show fb1", "sdk primary load u3"}},
        {"nothing ready: four tests and nothing else",
         {},
         false,
         {"sdk primary ready u3 false", "sdk primary ready u2 false", "sdk primary ready u1 false",
          "sdk fallback ready false"}},
    };
    for (const auto& c : cases) {
        // Both networks' readiness is replaced for each case, and reading the trace empties it, so
        // no case depends on the one before.
        primary->readyInterstitials = c.ready;
        fallback->ready = c.fallbackReady;
        ads->showInterstitial();
        EXPECT_EQ(SdkTrace(), c.calls) << c.name;
    }
}

TEST_F(AdsShow, ADisplayFailureRollsOverThenReloadsAllThree) {
    // A failed u3 rolls over to u2, and u2 to u1. Anything else ends at u1, including u1 itself,
    // an unknown unit and an empty name.
    const std::pair<const char*, const char*> cases[] = {
        {"u3", "u2"}, {"u2", "u1"}, {"u1", "u1"}, {"elsewhere", "u1"}, {"", "u1"}};
    for (const auto& [failed, shown] : cases) {
        primary->interstitialDisplayFailed.Raise(failed, adsdk::ErrorInfo{5, "failed"}, adsdk::AdInfo{});
        auto lines = SdkTrace();
        // The five lines are the event itself, one show and three loads. The next unit is shown
        // without first asking whether it is ready.
        ASSERT_EQ(lines.size(), 5u) << failed;
        EXPECT_EQ(lines[1], std::string("sdk primary show ") + shown) << failed;
        EXPECT_EQ(Lines(lines.begin() + 2, lines.end()),
                  (Lines{"sdk primary load u3", "sdk primary load u2", "sdk primary load u1"}));
    }
}

TEST_F(AdsShow, AHiddenInterstitialReloadsAllThree) {
    primary->interstitialHidden.Raise("u2");
    EXPECT_EQ(SdkTrace(), (Lines{"sdk primary event hidden u2", "sdk primary load u3",
                                 "sdk primary load u2", "sdk primary load u1"}));
}

TEST_F(AdsShow, ADisplayedInterstitialIsLogged) {
    primary->interstitialDisplayed.Raise("u3", adsdk::AdInfo{});
    // The unit follows the logged word directly, and the text must match the manager's spelling
    // letter for letter.
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Dispayeeedu3"));
}

TEST_F(AdsShow, AFailedFallbackShowIsRetriedWithTheSecondPlacement) {
    // The second placement is tried even though the fallback is not ready, and no readiness test
    // appears in the trace.
    fallback->ready = false;
    fallback->interstitialShowFailed.Raise(adsdk::FallbackError{"no", 5});
    EXPECT_EQ(SdkTrace(), (Lines{"sdk fallback event show_failed 5", "sdk fallback show fb2"}));
}

TEST_F(AdsShow, RewardedVideoShowsWhenReadyAndOtherwiseOnlyLoads) {
    ads->ShowRewardedVideo();
    EXPECT_EQ(SdkTrace(), (Lines{"sdk primary rewarded_ready rv false", "sdk primary load_rewarded rv"}));
    // The load that the request started has now finished, but the request is not remembered: the
    // player has to ask again.
    primary->rewardedLoaded.Raise("rv");
    EXPECT_EQ(SdkTrace(), Lines{"sdk primary event rewarded_loaded rv"}) << "nothing shows it";
    primary->readyRewarded = {"rv"};
    ads->ShowRewardedVideo();
    EXPECT_EQ(SdkTrace(), (Lines{"sdk primary rewarded_ready rv true", "sdk primary show_rewarded rv"}));
}

TEST_F(AdsShow, BannerDiagnosticsAndFallbackLoadArePassedOn) {
    ads->ShowBanner();
    ads->HideBanner();
    ads->TestIntegration();
    ads->loadInters();
    // The banner calls carry the unit id from the scene, and loadInters loads the fallback network
    // alone.
    EXPECT_EQ(SdkTrace(), (Lines{"sdk primary show_banner b1", "sdk primary hide_banner b1",
                                 "sdk primary debugger", "sdk fallback load"}));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "show banner"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "hide banner"));
}

}  // namespace
}  // namespace tp::testing
