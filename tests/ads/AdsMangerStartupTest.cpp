/*
 * Checks what AdsManger asks of the two ad networks at start-up, and in which order, by comparing
 * the trace of SDK calls with exact lists of lines. The tests start a scene, mostly with scripted
 * doubles, then advance frames or raise an SDK event by hand and read the trace. Reading the trace
 * also empties it, so each comparison sees only what happened since the one before.
 */
#include <gtest/gtest.h>

#include "platform/engine/Settings.h"
#include "tests/ads/AdsFixture.h"

namespace tp::testing {
namespace {

using Lines = std::vector<std::string>;

class AdsStartup : public AdsFixture {};

TEST_F(AdsStartup, SetsUpBothNetworksInOrderAfterAWait) {
    StartWithDoubles();
    EXPECT_EQ(AdsManger::Instance.get(), ads);
    Frame();  // the start notification: the routine waits
    EXPECT_EQ(SdkTrace(), Lines{});
    // This frame resumes the routine, which then runs the whole set-up in one go, the primary
    // network first. The fallback answers that nothing is ready, so a load follows its ready test.
    Frame();
    EXPECT_EQ(SdkTrace(), (Lines{
                              "sdk primary key unset",
                              "sdk primary age_restricted false",
                              "sdk primary no_data_sale false",
                              "sdk primary subscribe initialized",
                              "sdk primary init",
                              "sdk primary load u3",
                              "sdk fallback agent",
                              "sdk fallback init set fb1 fb2",
                              "sdk fallback ready false",
                              "sdk fallback load",
                              "sdk fallback subscribe show_failed",
                          }));
    EXPECT_NE(engine.Find(adsdk::FallbackAdNetwork::kReceiverName), nullptr);
    Seconds(5);
    EXPECT_EQ(SdkTrace(), Lines{}) << "the start-up runs once";
}

TEST_F(AdsStartup, SkipsTheFallbackSetUpWhenItsReceiverExists) {
    StartWithDoubles();
    fallback->Agent();  // something used the fallback network before
    // With an interstitial ready the load drops out as well: the trace goes from "ready true"
    // straight to the subscription.
    fallback->ready = true;
    // Discards what the Agent call above left in the trace, so that the list below holds the
    // start-up's own calls only.
    TakeTrace();
    Frames(3);
    EXPECT_EQ(SdkTrace(), (Lines{
                              "sdk primary key unset",
                              "sdk primary age_restricted false",
                              "sdk primary no_data_sale false",
                              "sdk primary subscribe initialized",
                              "sdk primary init",
                              "sdk primary load u3",
                              "sdk fallback ready true",
                              "sdk fallback subscribe show_failed",
                          }));
    EXPECT_EQ(fallback->setups, 0);
}

TEST_F(AdsStartup, InitializedEventSubscribesTheInterstitialHandlersThenLoadsAllThree) {
    StartWithDoubles();
    StartUp();
    // The double never reports initialization by itself, so the test raises the event. Unit u3 was
    // already requested during start-up and is requested again here, now with handlers subscribed
    // to receive its outcome.
    primary->started.Raise(adsdk::SdkConfiguration{});
    EXPECT_EQ(SdkTrace(), (Lines{
                              "sdk primary event initialized",
                              "sdk primary subscribe loaded",
                              "sdk primary subscribe load_failed",
                              "sdk primary subscribe displayed",
                              "sdk primary subscribe display_failed",
                              "sdk primary subscribe reward_with_info",
                              "sdk primary subscribe hidden",
                              "sdk primary load u3",
                              "sdk primary load u2",
                              "sdk primary load u1",
                          }));
}

TEST_F(AdsStartup, AnOutcomeOfTheStartUpLoadBeforeInitializationReachesNoHandler) {
    StartWithDoubles();
    StartUp();
    primary->interstitialLoadFailed.Raise("u3", 1);
    // Gives a delayed retry time to run. One would add a load line to the trace, which may hold
    // only the raised event.
    Seconds(3);
    EXPECT_EQ(SdkTrace(), Lines{"sdk primary event load_failed u3 1"});
    EXPECT_EQ(ads->interstitialRetries(), 0);
}

TEST_F(AdsStartup, TheKeyComesFromTheSettingsAndNeverShows) {
    // Half of the key is a run of one letter, so the search for four of them in a row also finds a
    // partial copy of that half.
    const std::string key = std::string(43, 'k') + std::string(43, '_');
    options.settings.Set("TAPEPLAY_PRIMARY_SDK_KEY", key);
    StartWithDoubles();
    Frames(3);
    EXPECT_EQ(primary->key, key);
    EXPECT_EQ(ads->ufUzwMmx, key);
    auto lines = TakeTrace();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "sdk primary key set"), lines.end());
    for (const auto& line : lines) EXPECT_EQ(line.find("kkkk"), std::string::npos) << line;
    for (const auto& line : log.lines) EXPECT_EQ(line.text.find("kkkk"), std::string::npos) << line.text;
}

TEST_F(AdsStartup, SceneDataCannotSetTheKey) {
    auto problems = Open({R"({"name": "ads", "objects": [{"name": "Ads", "components": [
        {"type": "AdsManger", "ufUzwMmx": "from-the-scene"}]}]})"});
    // Stops the test unless there is exactly one problem, because the next line indexes the list.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].Format().find("ufUzwMmx"), std::string::npos) << problems[0].Format();
}

TEST_F(AdsStartup, TheLastManagerToWakeIsTheInstance) {
    StartWithDoubles({AdsScene(R"(, {"name": "Second", "components": [{"type": "AdsManger"}]})")});
    auto* second = Get<AdsManger>("Second");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(AdsManger::Instance.get(), second);
    Frames(3);
    // The second start-up finds the receiver the first one made and sets up no fallback again.
    EXPECT_EQ(fallback->setups, 1);
}

}  // namespace
}  // namespace tp::testing
