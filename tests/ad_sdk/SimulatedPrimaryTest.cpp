/*
 * Checks the simulated primary network from start to closed ad, mostly by comparing its trace
 * lines with the expected events. A network is begun, reports itself after its init latency, then
 * loads ads per unit and shows each held ad once. Calls only start things: their outcomes come in
 * later frames, so each test advances the clock before it reads events. Fill and display failures
 * are drawn from the configured rates, and rates of 0 or 1 make a test's outcome certain.
 */
#include <gtest/gtest.h>

#include "platform/ad_sdk/AdNetworks.h"
#include "tests/ad_sdk/NetworkFixture.h"

namespace tp::testing {
namespace {

using Lines = std::vector<std::string>;

class SimulatedPrimary : public NetworkFixture {};

// Every way a load can end, with its error code: 1 for no fill, 2 for a bad key, 3 for an empty
// unit and 4 for a load before the network has begun.
TEST_F(SimulatedPrimary, LoadOutcomes) {
    // An empty key is accepted, 85 characters are too few and 86 are enough. The key ending in "="
    // also has 86, so only its last character can be what refuses it.
    const struct {
        const char* name;
        double fill;
        bool begin;
        std::string key;
        std::string unit;
        std::string event;
    } cases[] = {
        {"filled", 1, true, "", "u", "sdk primary event loaded u"},
        {"no fill", 0, true, "", "u", "sdk primary event load_failed u 1"},
        {"key not well formed", 1, true, std::string(85, 'k'), "u", "sdk primary event load_failed u 2"},
        {"key with a bad character", 1, true, std::string(85, 'k') + "=", "u", "sdk primary event load_failed u 2"},
        {"well-formed key", 1, true, std::string(86, 'k'), "u", "sdk primary event loaded u"},
        {"empty unit", 1, true, "", "", "sdk primary event load_failed \"\" 3"},
        {"before init", 1, false, "", "u", "sdk primary event load_failed u 4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // These locals hide the fixture's members of the same names. Each case gets a fresh engine
        // and network, so no key, start or held ad carries over.
        TempContent content;
        Engine engine;
        std::vector<std::string> trace;
        engine.SetTraceSink([&](const TraceEvent& e) { trace.push_back(TraceLine(e)); });
        std::vector<LoadProblem> problems;
        const std::string path = (content.root() / "ads.json").string();
        content.Write("ads.json", NetworkConfig(c.fill, 0, 0, 5));
        ASSERT_TRUE(adsdk::InstallAdNetworks(engine, path, 1, options.settings, problems));
        auto* network = engine.Service<adsdk::PrimaryAdNetwork>();
        double t = 0;
        engine.RunFrame(t);
        if (c.begin) {
            network->ProvideKey(c.key);
            network->Begin();
            // Sixty frames make 1 second, enough for the init latency of 0.5.
            for (int i = 0; i < 60; ++i) engine.RunFrame(t += 1.0 / 60);
        }
        // From here index 0 is the line of the fetch call and index 1 its outcome.
        trace.clear();
        network->FetchInterstitial(c.unit);
        ASSERT_EQ(trace.size(), 1u) << "the outcome never comes within the call";
        engine.RunFrame(t += 1.0 / 60);
        ASSERT_EQ(trace.size(), 2u);
        EXPECT_EQ(trace[1], c.event);
        // The expected state is read from the event text: "loaded" does not occur in
        // "load_failed", so only a filled load should leave the unit ready.
        EXPECT_EQ(network->HasInterstitial(c.unit), c.event.find("loaded") != std::string::npos);
    }
}

// Beginning twice without a key must not repeat the warning.
TEST_F(SimulatedPrimary, WarnsOnceWhenNoKeyIsSet) {
    StartNetworks(NetworkConfig(1, 0, 1, 5));
    BeginPrimary();
    BeginPrimary();
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "primary ad network: no SDK key is set, so only test ads are served"));
}

// The fixture sets the init latency to 0.5 seconds: nothing at 0.4, the event by 0.6.
TEST_F(SimulatedPrimary, ReportsItsStartAfterTheInitLatency) {
    StartNetworks(NetworkConfig(1, 0, 1, 5));
    primary->Begin();
    Seconds(0.4);
    EXPECT_EQ(Events(), Lines{});
    Seconds(0.2);
    EXPECT_EQ(Events(), Lines{"sdk primary event initialized"});
}

TEST_F(SimulatedPrimary, AShownAdPausesTheGameUntilItCloses) {
    StartNetworks(NetworkConfig(1, 0, 1, 4));
    // With a well-formed key set, the ad is expected not to be marked as a test ad.
    BeginPrimary(std::string(86, 'k'));
    primary->FetchInterstitial("u");
    Seconds(1.1);
    ASSERT_TRUE(primary->HasInterstitial("u"));
    TakeTrace();
    // Taken before the show and compared after the close. The ad runs for 4 seconds of the clock,
    // while game time may move by no more than 0.05.
    const double gameTime = engine.time();
    primary->PresentInterstitial("u");
    EXPECT_TRUE(engine.paused());
    EXPECT_FALSE(primary->HasInterstitial("u")) << "an ad is shown once";
    const adsdk::AdScreen* ad = screens->ad();
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(ad->network, "primary");
    EXPECT_EQ(ad->unit, "u");
    EXPECT_EQ(ad->kind, adsdk::AdKind::Interstitial);
    EXPECT_FALSE(ad->testAd);
    Frame();
    EXPECT_EQ(Events(), Lines{"sdk primary event displayed u"});
    EXPECT_FALSE(screens->Close()) << "no close button before half the length";
    // One frame and 2.5 seconds of 4 have passed. That leaves just under 1.5, and the half mark at
    // 2 is behind, so the ad can be closed.
    Seconds(2.5);
    ASSERT_NE(screens->ad(), nullptr);
    EXPECT_TRUE(screens->ad()->closable);
    EXPECT_NEAR(screens->ad()->secondsLeft, 1.5, 0.05);
    // Runs past the full length, so the ad closes without a call to Close.
    Seconds(1.5);
    EXPECT_EQ(screens->ad(), nullptr);
    EXPECT_FALSE(engine.paused());
    EXPECT_EQ(Events(), Lines{"sdk primary event hidden u"});
    EXPECT_NEAR(engine.time() - gameTime, 0, 0.05) << "game time stood still";
}

TEST_F(SimulatedPrimary, TheCloseButtonClosesTheAdInTheNextFrame) {
    StartNetworks(NetworkConfig(1, 0, 0, 10));
    BeginPrimary();
    primary->FetchRewarded("rv");
    Frames(2);
    primary->PresentRewarded("rv");
    ASSERT_NE(screens->ad(), nullptr);
    EXPECT_TRUE(screens->ad()->testAd);
    // Just past half of the 10 second length, the earliest point at which Close is accepted.
    Seconds(5.1);
    TakeTrace();
    EXPECT_TRUE(screens->Close());
    Frame();
    EXPECT_EQ(screens->ad(), nullptr);
    // The reward is paid when the ad closes: both reward events come in that same frame, ahead of
    // the hidden event.
    EXPECT_EQ(Events(), (Lines{"sdk primary event reward rv coins 1", "sdk primary event reward_with_info rv coins 1",
                               "sdk primary event rewarded_hidden rv"}));
}

TEST_F(SimulatedPrimary, FailedShowsAndEmptyShows) {
    // The override makes every show of "bad" fail, while the other units keep the rate of 0.
    StartNetworks(NetworkConfig(1, 0, 0, 5, R"({"bad": {"display_fail": 1}})"));
    BeginPrimary();
    for (const char* unit : {"bad", "good", "second"}) primary->FetchInterstitial(unit);
    Frames(2);
    TakeTrace();

    primary->PresentInterstitial("bad");
    Frame();
    EXPECT_EQ(Events(), Lines{"sdk primary event display_failed bad 5"});
    EXPECT_FALSE(engine.paused());
    // A failed show uses up the ad as a successful one does, so the unit needs a new load.
    EXPECT_FALSE(primary->HasInterstitial("bad"));

    primary->PresentInterstitial("never-loaded");
    Frame();
    EXPECT_EQ(Events(), Lines{}) << "nothing to show, nothing happens";

    // Two shows in one frame: the first takes the screen, and the second fails with code 6 for
    // finding it taken. Both events follow in the order of the calls.
    primary->PresentInterstitial("good");
    primary->PresentInterstitial("second");
    Frame();
    EXPECT_EQ(Events(), (Lines{"sdk primary event displayed good", "sdk primary event display_failed second 6"}));
}

TEST_F(SimulatedPrimary, ALoadWhileLoadingJoinsItAndAHeldAdIsReportedAgain) {
    StartNetworks(NetworkConfig(0.5, 0, 1, 5));
    BeginPrimary();
    int loaded = 0;
    primary->interstitialLoaded.Subscribe(*listener, [&](const std::string&) { ++loaded; });
    // Half the loads fail, so the loop repeats until one fills. Both fetches of a round share one
    // load, which is why the count ends at 1 and not 2.
    while (!primary->HasInterstitial("u")) {
        primary->FetchInterstitial("u");
        primary->FetchInterstitial("u");
        Seconds(1.05);
    }
    EXPECT_EQ(loaded, 1);
    // A unit that already holds an ad reports it again without a new draw. At a fill of 0.5 five
    // fresh loads would rarely all succeed, yet each must count here: 1 + 5 = 6.
    for (int i = 0; i < 5; ++i) {
        primary->FetchInterstitial("u");
        Seconds(1.05);
        EXPECT_TRUE(primary->HasInterstitial("u"));
    }
    EXPECT_EQ(loaded, 6);
}

// A held ad shown while a reload is in flight is used up: the reload draws its own fill, so
// with half the loads filled some of them fail, and a failed one leaves the unit not ready.
TEST_F(SimulatedPrimary, ALoadInFlightWhenItsAdIsShownDrawsItsFillAfresh) {
    StartNetworks(NetworkConfig(0.5, 0, 1, 5));
    BeginPrimary();
    int failed = 0;
    // With half the loads filled, twenty rounds without a single failure have a chance of about
    // one in a million.
    for (int round = 0; round < 20; ++round) {
        while (!primary->HasInterstitial("u")) {
            primary->FetchInterstitial("u");
            Seconds(1.05);
        }
        // Throws away the events of getting the unit ready, so the next read holds only this
        // round's.
        Events();
        primary->FetchInterstitial("u");  // completes while the ad below is on screen
        primary->PresentInterstitial("u");
        Frame();
        ASSERT_EQ(Events(), Lines{"sdk primary event displayed u"});
        // The reload takes 1 second and the ad 5, so it ends while the ad is still up and its
        // outcome is the only event.
        Seconds(1.05);
        const Lines events = Events();
        ASSERT_EQ(events.size(), 1u) << round;
        if (events[0] == "sdk primary event load_failed u 1") {
            ++failed;
            EXPECT_FALSE(primary->HasInterstitial("u"));
        } else {
            EXPECT_EQ(events[0], "sdk primary event loaded u");
        }
        // The ad has now had over 6 seconds, and the next line discards its hidden event before
        // another round.
        Seconds(5);  // the ad closes
        Events();
    }
    EXPECT_GT(failed, 0);
}

TEST_F(SimulatedPrimary, TheDiagnosticsScreenShowsStatesButNeverTheKey) {
    // The override keeps "slow" loading for 10 seconds, while "fast" uses the common latency of 1.
    StartNetworks(NetworkConfig(1, 0, 1, 5, R"({"slow": {"load_latency": 10}})"));
    BeginPrimary(std::string(86, 'k'));
    primary->FetchInterstitial("fast");
    primary->FetchInterstitial("slow");
    // An empty unit fails, but is still listed with its last error.
    primary->FetchRewarded("");
    Seconds(1.1);
    primary->OpenDiagnostics();
    const adsdk::DiagnosticsScreen* d = screens->diagnostics();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->initialized);
    EXPECT_TRUE(d->keySet);
    // The screen's data gives the key's presence and length, here 86.
    EXPECT_EQ(d->keyLength, 86u);
    ASSERT_EQ(d->units.size(), 3u);
    EXPECT_EQ(d->units[0].unit, "fast");
    EXPECT_EQ(d->units[0].state, "ready");
    EXPECT_EQ(d->units[1].unit, "slow");
    EXPECT_EQ(d->units[1].state, "loading");
    EXPECT_EQ(d->units[2].kind, adsdk::AdKind::Rewarded);
    EXPECT_EQ(d->units[2].lastError, adsdk::kInvalidUnit);
    EXPECT_FALSE(engine.paused());
    // Brings the total to 10.1 seconds, just past the slow unit's latency, with the diagnostics
    // screen still open.
    Seconds(9);
    EXPECT_EQ(screens->diagnostics()->units[1].state, "ready") << "the open screen follows the network";
    screens->CloseDiagnostics();
    Frame();
    EXPECT_EQ(screens->diagnostics(), nullptr);
}

TEST_F(SimulatedPrimary, TheSameSeedReplaysTheSameRun) {
    // Plays one fixed script on a fresh engine and returns its trace. Fill 0.5 and display failure
    // 0.3 let the seed decide many outcomes, so two equal traces mean equal draws.
    auto run = [](std::uint32_t seed) {
        TempContent content;
        Engine engine;
        std::vector<std::string> trace;
        engine.SetTraceSink([&](const TraceEvent& e) { trace.push_back(TraceLine(e)); });
        content.Write("ads.json", NetworkConfig(0.5, 0.3, 0.5, 2));
        std::vector<LoadProblem> problems;
        Settings settings;
        EXPECT_TRUE(adsdk::InstallAdNetworks(engine, (content.root() / "ads.json").string(), seed, settings, problems));
        auto* p = engine.Service<adsdk::PrimaryAdNetwork>();
        p->Begin();
        // Two minutes at 60 frames a second. Time is computed from the frame number and not from a
        // real clock, which would make runs differ.
        for (int frame = 0; frame < 60 * 120; ++frame) {
            if (frame % 30 == 0) p->FetchInterstitial("u" + std::to_string(frame % 3));
            if (frame % 90 == 0) p->PresentInterstitial("u" + std::to_string(frame % 3));
            engine.RunFrame(frame / 60.0);
        }
        return trace;
    };
    EXPECT_EQ(run(7), run(7));
    // Without this check, a network that ignored its seed would pass the one above.
    EXPECT_NE(run(7), run(8));
}

}  // namespace
}  // namespace tp::testing
