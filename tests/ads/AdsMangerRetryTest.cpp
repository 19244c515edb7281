/*
 * Checks when the ad manager loads again after a failure, using scripted networks whose events the
 * tests raise by hand. A failed interstitial load raises a counter and, unless a reload is already
 * pending, schedules one that loads all three units. The delay doubles with the counter up to 64
 * seconds, and a loaded event sets the counter back to 0. Rewarded ads have a counter of their
 * own, which works only after they are set up.
 */
#include <gtest/gtest.h>

#include "tests/ads/AdsFixture.h"

namespace tp::testing {
namespace {

class AdsRetry : public AdsFixture {
protected:
    // The order matters: the doubles must be in place and the manager's start-up done before the
    // network reports that it has started.
    void SetUp() override {
        StartWithDoubles();
        StartUp();
        Initialized();
    }
    // Game seconds from now until the delayed reload of all three units starts.
    double UntilReload() {
        const double start = engine.time();
        // Unit u3 is the first of a reload, so its line marks the start. The search gives up after
        // 100 seconds, well over the longest delay, and then the result is -1. Reading the trace
        // also drops it.
        return SecondsUntil("sdk primary load u3") < 0 ? -1 : engine.time() - start;
    }
};

TEST_F(AdsRetry, BacksOffFromTwoSecondsToSixtyFour) {
    // The delay is 2 to the power of the counter, which stops growing at 6: the first failure
    // gives 2, the sixth 64, and the eighth still 64 although the counter reads 8.
    const double expected[] = {2, 4, 8, 16, 32, 64, 64, 64};
    for (double delay : expected) {
        primary->interstitialLoadFailed.Raise("u2", 1);
        EXPECT_NEAR(UntilReload(), delay, 0.02);
    }
    EXPECT_EQ(ads->interstitialRetries(), 8);
}

TEST_F(AdsRetry, TheReloadLoadsAllThreeUnitsInOrder) {
    primary->interstitialLoadFailed.Raise("u1", 1);
    TakeTrace();
    Seconds(2.1);
    EXPECT_EQ(SdkTrace(), (std::vector<std::string>{"sdk primary load u3", "sdk primary load u2",
                                                    "sdk primary load u1"}));
}

TEST_F(AdsRetry, ALoadedEventOfAnyUnitResetsTheCounter) {
    for (int i = 0; i < 3; ++i) primary->interstitialLoadFailed.Raise("u3", 1);
    EXPECT_EQ(ads->interstitialRetries(), 3);
    primary->interstitialLoaded.Raise("u1");
    EXPECT_EQ(ads->interstitialRetries(), 0);
    // The reload already pending still runs, two seconds after the first failure.
    EXPECT_NEAR(UntilReload(), 2, 0.02);
    primary->interstitialLoadFailed.Raise("u2", 1);
    // Back to the first step: without the reset this fourth failure would wait 16 seconds.
    EXPECT_NEAR(UntilReload(), 2, 0.02);
}

TEST_F(AdsRetry, FailuresWhileAReloadIsPendingOnlyCount) {
    // Other calls may be pending already, so only the difference is compared.
    const size_t before = engine.pendingCallCount();
    for (const char* unit : {"u3", "u2", "u1"}) primary->interstitialLoadFailed.Raise(unit, 1);
    EXPECT_EQ(engine.pendingCallCount(), before + 1);
    EXPECT_EQ(ads->interstitialRetries(), 3);
    // The first failure fixed the delay at 2 seconds. The next two raised the counter to 3 without
    // moving the reload to 8.
    EXPECT_NEAR(UntilReload(), 2, 0.02);
    // The reload fails for all three again: counter 4, 5, 6, one reload after 16 seconds.
    for (const char* unit : {"u3", "u2", "u1"}) primary->interstitialLoadFailed.Raise(unit, 1);
    EXPECT_EQ(engine.pendingCallCount(), before + 1);
    EXPECT_NEAR(UntilReload(), 16, 0.02);
}

TEST_F(AdsRetry, RewardedFailuresRetryOnlyOnceRewardedAdsAreSetUp) {
    primary->rewardedLoadFailed.Raise("rv", 1);
    // Longer than the first delay of 2 seconds, so a retry would have shown up in the trace.
    Seconds(3);
    EXPECT_EQ(ads->rewardedRetries(), 0);
    EXPECT_EQ(SdkTrace(), std::vector<std::string>{"sdk primary event rewarded_load_failed rv 1"});

    ads->InitializeRewardedAds();
    // The manager subscribes to every event before it loads, so the outcome of that first load can
    // reach it.
    EXPECT_EQ(SdkTrace(), (std::vector<std::string>{
                              "sdk primary subscribe rewarded_loaded",
                              "sdk primary subscribe rewarded_load_failed",
                              "sdk primary subscribe rewarded_display_failed",
                              "sdk primary subscribe rewarded_displayed",
                              "sdk primary subscribe rewarded_clicked",
                              "sdk primary subscribe rewarded_hidden",
                              "sdk primary subscribe reward",
                              "sdk primary load_rewarded rv",
                          }));
    primary->rewardedLoadFailed.Raise("rv", 1);
    primary->rewardedLoadFailed.Raise("rv", 1);
    // Both failures count, but only the first schedules a reload, 2 seconds later.
    EXPECT_EQ(ads->rewardedRetries(), 2);
    const double start = engine.time();
    ASSERT_GE(SecondsUntil("sdk primary load_rewarded rv"), 0);
    EXPECT_NEAR(engine.time() - start, 2, 0.02);
    primary->rewardedLoaded.Raise("rv");
    EXPECT_EQ(ads->rewardedRetries(), 0);
}

TEST_F(AdsRetry, ARewardedDisplayFailureReloadsAtOnceWithoutCounting) {
    ads->InitializeRewardedAds();
    TakeTrace();
    primary->rewardedDisplayFailed.Raise("rv", 5);
    // No frame runs between the event and this check, so the load is made inside the event's
    // handler and not through a delayed call.
    EXPECT_EQ(SdkTrace(), (std::vector<std::string>{"sdk primary event rewarded_display_failed rv 5",
                                                    "sdk primary load_rewarded rv"}));
    EXPECT_EQ(ads->rewardedRetries(), 0);
}

}  // namespace
}  // namespace tp::testing
