/*
 * Drives the simulated fallback network through its agent and checks what comes out in the trace,
 * on the ad screen and in the engine's pause state. An agent has to be set up before it can fetch,
 * a fetch needs its latency to pass, and a show uses up the ad it held. Outcomes arrive as events
 * in a later frame, so the tests step the clock between a call and its check.
 */
#include <gtest/gtest.h>

#include "tests/ad_sdk/NetworkFixture.h"

namespace tp::testing {
namespace {

using Lines = std::vector<std::string>;

class SimulatedFallback : public NetworkFixture {};

TEST_F(SimulatedFallback, TheFirstAgentCreatesAPersistentReceiverOnce) {
    StartNetworks(NetworkConfig(1, 0, 1, 5));
    EXPECT_EQ(engine.Find(adsdk::FallbackAdNetwork::kReceiverName), nullptr);
    fallback->Agent();
    fallback->Agent();
    EXPECT_EQ(TakeTrace(), Lines{"sdk fallback agent"});
    // Scene 1 is the fixture's second, empty scene. The receiver has to outlive the change, or
    // later events would have no object to arrive at.
    engine.LoadScene(1);
    Frame();
    GameObject* receiver = engine.Find(adsdk::FallbackAdNetwork::kReceiverName);
    ASSERT_NE(receiver, nullptr);
    EXPECT_TRUE(receiver->persistent());
    EXPECT_NE(receiver->GetComponent<adsdk::FallbackReceiver>(), nullptr);
}

TEST_F(SimulatedFallback, LoadsOnlyOnceSetUp) {
    StartNetworks(NetworkConfig(1, 0, 1, 5));
    auto& agent = fallback->Agent();
    agent.FetchInterstitial();
    // Longer than the 1 second latency, so the fetch made before the setup was dropped and is not
    // just late.
    Seconds(1.1);
    EXPECT_FALSE(agent.HasInterstitial());
    agent.Setup("app", {"a", "b"});
    agent.FetchInterstitial();
    Seconds(0.9);
    EXPECT_FALSE(agent.HasInterstitial()) << "the load takes its latency";
    Seconds(0.2);
    EXPECT_TRUE(agent.HasInterstitial());
}

TEST_F(SimulatedFallback, AShowCoversTheScreenForTheAdLength) {
    StartNetworks(NetworkConfig(1, 0, 0, 3));
    auto& agent = fallback->Agent();
    agent.Setup("app", {"a", "b"});
    agent.FetchInterstitial();
    Frames(2);
    agent.PresentInterstitial("a");
    ASSERT_NE(screens->ad(), nullptr);
    EXPECT_EQ(screens->ad()->network, "fallback");
    EXPECT_EQ(screens->ad()->unit, "a");
    EXPECT_TRUE(engine.paused());
    EXPECT_FALSE(agent.HasInterstitial());
    // Nobody closes this ad: it goes by itself once its 3 seconds are over, and neither its start
    // nor its end raises an event.
    Seconds(3.05);
    EXPECT_EQ(screens->ad(), nullptr);
    EXPECT_FALSE(engine.paused());
    EXPECT_EQ(Events(), Lines{});
}

// A display failure of 1 makes the show of a held ad fail. The failed show still uses the ad up,
// so the second call finds nothing and raises nothing, even though it names another placement.
TEST_F(SimulatedFallback, AFailedShowRaisesShowFailedAndAnEmptyShowNothing) {
    StartNetworks(NetworkConfig(1, 1, 0, 3));
    auto& agent = fallback->Agent();
    agent.Setup("app", {"a", "b"});
    agent.FetchInterstitial();
    Frames(2);
    int failures = 0;
    agent.interstitialShowFailed.Subscribe(*listener, [&](const adsdk::FallbackError& e) {
        EXPECT_EQ(e.code, adsdk::kDisplayFailed);
        ++failures;
    });
    agent.PresentInterstitial("a");
    EXPECT_EQ(failures, 0) << "events come in a later frame";
    Frame();
    EXPECT_EQ(failures, 1);
    EXPECT_FALSE(engine.paused());
    agent.PresentInterstitial("b");
    Frames(2);
    EXPECT_EQ(failures, 1);
}

}  // namespace
}  // namespace tp::testing
