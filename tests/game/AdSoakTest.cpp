// A seeded soak of the ad layer with the game flow: many sessions of half an hour of virtual
// time each, with random fill, failures, latency, ad lengths and keys, and a player who
// presses menu buttons, finishes episodes, closes ads and now and then uses the developer
// panel. The clock steps coarsely (a second a frame), which the networks and the
// manager's timers allow.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "ads/AdsManger.h"
#include "apps/runner/GameSetup.h"
#include "apps/runner/ObjectPath.h"
#include "game/AdBreak.h"
#include "platform/ad_sdk/AdScreens.h"
#include "platform/ad_sdk/FallbackAdNetwork.h"
#include "platform/ad_sdk/PrimaryAdNetwork.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/ui/Widgets.h"
#include "tests/support/EngineFixture.h"

namespace tp::testing {
namespace {

// Plays seeded game sessions against the ad layer and fails on the first broken rule. The test
// writes five scenes once, then builds one session after another, each with its own engine and its
// own random network behaviour. A session runs a loop of frames in which the player closes an ad
// or acts, and every action that changes scene is followed by its own frame and a check of the
// load. One set of totals is shared by reference: it stops both loops on a failed check and proves
// at the end that enough was played.
constexpr int kSessions = 1000;
constexpr double kSessionSeconds = 30 * 60;
constexpr double kStep = 1.0;

// The ad manager sits beside the splash but is marked persistent, so it has to outlive the scene
// loads that follow; Run checks at its end that it did.
const char* kSplash = R"({"name": "splash", "objects": [
    {"name": "Splash", "components": [{"type": "SplashScript"}]},
    {"name": "Ads", "persistent": true, "components": [{"type": "AdsManger",
      "primaryInter1": "u1", "primaryInter2": "u2", "primaryInter3": "u3", "RewardedadUnitId": "rv",
      "fallbackAppKey": "app", "fallbackInter1": "fb1", "fallbackInter2": "fb2"}]}]})";
// Act finds these buttons by path suffix, "Episode" plus a number, so their names and their number
// must agree with the episode it draws.
const char* kMenu = R"({"name": "menu", "objects": [{"name": "Menu", "components": [{"type": "MainMenu"}],
    "children": [
      {"name": "Episode1", "components": [{"type": "Button", "onClick": [{"target": "Menu", "op": "LoadEpisode1"}]}]},
      {"name": "Episode2", "components": [{"type": "Button", "onClick": [{"target": "Menu", "op": "LoadEpisode2"}]}]},
      {"name": "Episode3", "components": [{"type": "Button", "onClick": [{"target": "Menu", "op": "LoadEpisode3"}]}]}]}]})";
// Act looks up this Story object and hands its Text to the interstitial call at an episode's end,
// so both must be present.
const char* kEpisode = R"({"name": "episode", "objects": [{"name": "Story", "components": [{"type": "Text"}]}]})";

// Draws from the session's own stream, so the network settings follow from the seed. Each call of
// the inner lambda gives a network fresh values.
std::string RandomConfig(RandomStream& r) {
    auto network = [&r] {
        return fmt::format(R"("load_latency": {:.3f}, "fill": {:.3f}, "display_fail": {:.3f}, "ad_length": {:.3f})",
                           5.0 * r.Uniform(), r.Uniform(), 0.5 * r.Uniform(), 1 + 29 * r.Uniform());
    };
    // Doubled braces print as single ones, so three opening braces followed by two closing ones
    // are a literal brace and then a placeholder.
    return fmt::format(R"({{"primary": {{{}, "init_latency": {:.3f}, "units": {{"u2": {{"fill": {:.3f}}}}}}},
                         "fallback": {{{}}}}})",
                       network(), r.Uniform(), r.Uniform(), network());
}

struct Totals {
    long presses = 0;
    long episodeEnds = 0;
    long adsShown = 0;
    long failures = 0;  // checks that failed, to stop early
};

class Session {
public:
    // The order matters: the random configuration is in the content folder before the engine is
    // set up with that folder. The file has one name for all sessions, so each session overwrites
    // the last one's.
    Session(const TempContent& content, std::uint32_t seed, Totals& totals)
        : random_(seed), totals_(totals) {
        content.Write("ads.json", RandomConfig(random_));
        options_.contentDir = content.root().string();
        options_.clipsDir = content.root().string();
        options_.seed = seed;
        // Three cases from one draw: 0.3 sets a long key, 0.5 a short one and 0.7 none at all. The
        // last is why the test's log sink lets the missing key warning pass.
        const double key = random_.Uniform();
        if (key < 0.4) options_.settings.Set("TAPEPLAY_PRIMARY_SDK_KEY", std::string(86, 'k'));
        else if (key < 0.6) options_.settings.Set("TAPEPLAY_PRIMARY_SDK_KEY", std::string(12, 'k'));
        std::vector<LoadProblem> problems;
        // The build order is opened only if the set-up succeeded. On failure ok_ stays false, the
        // problems are reported and Run returns without playing.
        ok_ = runner::SetUpEngine(engine_, options_, problems) && engine_.OpenBuildOrder("build-order.json", problems);
        for (const auto& p : problems) ADD_FAILURE() << p.Format();
        if (ok_) engine_.Boot();
    }

    void Run() {
        if (!ok_) return;
        Step();
        auto* screens = engine_.Service<adsdk::AdScreens>();
        size_t baseline = 0;
        bool rewardedSetUp = false;
        long loads = engine_.sceneLoadCount();
        while (t_ < kSessionSeconds && totals_.failures == 0) {
            // Not more than one pending reload of each kind, and no other delayed call once the
            // splash has gone.
            if (engine_.activeSceneIndex() > 0) Check(engine_.pendingCallCount() <= 2, "more than one pending reload of a kind");
            // A changed load count marks a new scene. The baseline is read after the rewarded
            // set-up, so whatever that subscribes is already counted; from then on each load must
            // leave the sum unchanged, or scenes are leaving listeners behind.
            if (engine_.sceneLoadCount() != loads) {
                loads = engine_.sceneLoadCount();
                if (!rewardedSetUp) {
                    // Once, on the first menu: the developer panel's rewarded set-up.
                    AdsManger::Instance->InitializeRewardedAds();
                    rewardedSetUp = true;
                    baseline = Subscriptions();
                }
                Check(Subscriptions() == baseline, "subscriptions grew with the scenes loaded");
            }
            // The player acts only when no ad is up. An open ad has a one in ten chance per step
            // of being closed by hand; otherwise it is left to the network.
            if (screens->ad() != nullptr) {
                if (random_.Uniform() < 0.1) screens->Close();
            } else if (engine_.activeSceneIndex() > 0 && random_.Uniform() < 0.08) {
                Act();
            }
            Step();
        }
        Check(static_cast<bool>(AdsManger::Instance), "the ad manager is gone");
        Check(rewardedSetUp, "the menu never loaded");
    }

private:
    // The frame gets the time before it is advanced, so the first runs at 0 and time never
    // repeats. An iteration that acts on a scene steps twice and so uses two seconds.
    void Step() {
        engine_.RunFrame(t_);
        t_ += kStep;
    }
    // Counts the failure as well as reporting it, which ends this session's loop and keeps further
    // seeds from starting. The seed in the message is enough to replay the session.
    void Check(bool ok, const char* what) {
        if (ok) return;
        ADD_FAILURE() << what << " (seed " << options_.seed << ", " << t_ << " s)";
        ++totals_.failures;
    }
    size_t Subscriptions() const {
        return engine_.Service<adsdk::PrimaryAdNetwork>()->subscriptionCount() +
               engine_.Service<adsdk::FallbackAdNetwork>()->subscriptionCount();
    }
    // A press in the menu, the end of an episode, or a developer panel call.
    void Act() {
        // Below 0.05 a rewarded video is asked for, from 0.05 up to 0.08 the interstitials are
        // loaded again, and the rest, 92 in 100, changes scene. The first two return early because
        // no scene load is due.
        const double dice = random_.Uniform();
        if (dice < 0.05) {
            AdsManger::Instance->ShowRewardedVideo();
            return;
        }
        if (dice < 0.08) {
            AdsManger::Instance->loadInters();
            return;
        }
        int target = 1;
        if (engine_.activeSceneIndex() == 1) {
            // The factor just under 3 keeps the result within 1 to 3 even for a draw of exactly 1.
            // A draw of 0.5 gives 1 + 1 = 2, so Episode2 is pressed and scene 3 is expected, since
            // splash and menu come first.
            const int episode = 1 + static_cast<int>(random_.Uniform() * 2.999);
            auto* button = runner::FindByPathSuffix(engine_, "Episode" + std::to_string(episode))->GetComponent<ui::Button>();
            Check(button->Click(), "a menu button did not take the press");
            target = episode + 1;
            ++totals_.presses;
        } else {
            ShowInterstitialAndLoad(*runner::FindByPathSuffix(engine_, "Story")->GetComponent<ui::Text>(), 1);
            ++totals_.episodeEnds;
        }
        // Both values are read after the press and before the frame. The load must therefore
        // happen in the frame and not inside the call, and only an ad that comes up during that
        // frame is counted as shown.
        const bool adBefore = engine_.Service<adsdk::AdScreens>()->ad() != nullptr;
        const long before = engine_.sceneLoadCount();
        Step();
        Check(engine_.sceneLoadCount() == before + 1 && engine_.activeSceneIndex() == target,
              "the scene did not load in the same step");
        if (!adBefore && engine_.Service<adsdk::AdScreens>()->ad() != nullptr) ++totals_.adsShown;
    }

    RandomStream random_;
    Totals& totals_;
    runner::GameOptions options_;
    Engine engine_;
    double t_ = 0;
    bool ok_ = false;
};

TEST(AdSoak, ThousandHalfHourSessions) {
    TempContent content;
    nlohmann::json order;
    order["scenes"] = nlohmann::json::array();
    // The position is the scene index the session relies on: 0 splash, 1 menu, 2 to 4 the
    // episodes, which share one text.
    const char* scenes[] = {kSplash, kMenu, kEpisode, kEpisode, kEpisode};
    for (int i = 0; i < 5; ++i) {
        const std::string name = "scenes/s" + std::to_string(i) + ".json";
        content.Write(name, scenes[i]);
        order["scenes"].push_back(name);
    }
    content.Write("build-order.json", order.dump());

    int warnings = 0;
    // Installed before the first session so that set-up is heard too. Anything above Info fails
    // the test, apart from the warning about the missing key.
    ScopedLogSink quiet([&](LogLevel level, std::string_view text) {
        if (level != LogLevel::Info && text.find("no SDK key is set") == std::string_view::npos) {
            ++warnings;
            ADD_FAILURE() << text;
        }
    });
    Totals totals;
    // The session is a temporary, so its engine is gone before the next seed builds one.
    for (int s = 0; s < kSessions && totals.failures == 0; ++s) Session(content, 1000 + s, totals).Run();
    EXPECT_EQ(warnings, 0);
    // The sessions did play: presses, episode ends and ads on screen in the hundreds.
    EXPECT_GT(totals.presses, 10 * kSessions);
    EXPECT_GT(totals.episodeEnds, 10 * kSessions);
    EXPECT_GT(totals.adsShown, kSessions);
}

}  // namespace
}  // namespace tp::testing
