#include <gtest/gtest.h>

#include "tests/ads/AdsFixture.h"

namespace tp::testing {
namespace {

class AdsLifetime : public AdsFixture {};

TEST_F(AdsLifetime, NothingReachesADestroyedManager) {
    StartWithDoubles();
    StartUp();
    Initialized();
    ads->InitializeRewardedAds();
    primary->interstitialLoadFailed.Raise("u3", 1);  // a reload is pending
    EXPECT_GT(primary->subscriptionCount(), 0u);
    EXPECT_EQ(fallback->subscriptionCount(), 1u);

    engine.Destroy(Obj("Ads"));
    Frame();
    EXPECT_FALSE(AdsManger::Instance);
    EXPECT_EQ(primary->subscriptionCount(), 0u);
    EXPECT_EQ(fallback->subscriptionCount(), 0u);
    TakeTrace();

    primary->interstitialLoadFailed.Raise("u2", 1);
    primary->interstitialHidden.Raise("u2");
    primary->interstitialDisplayFailed.Raise("u3", adsdk::ErrorInfo{}, adsdk::AdInfo{});
    primary->rewardedDisplayFailed.Raise("rv", 5);
    primary->started.Raise(adsdk::SdkConfiguration{});
    fallback->interstitialShowFailed.Raise(adsdk::FallbackError{});
    Seconds(70);
    // The events show in the trace, and no call answers them.
    for (const auto& line : SdkTrace())
        EXPECT_TRUE(line.rfind("sdk primary event ", 0) == 0 || line.rfind("sdk fallback event ", 0) == 0)
            << line;
    EXPECT_EQ(engine.pendingCallCount(), 0u);
}

TEST_F(AdsLifetime, AManagerDestroyedBeforeItsStartUpNeverRunsIt) {
    StartWithDoubles();
    engine.Destroy(Obj("Ads"));  // goes at the end of the next frame, once the routine waits
    Frames(5);
    EXPECT_EQ(SdkTrace(), std::vector<std::string>{});
}

}  // namespace
}  // namespace tp::testing
