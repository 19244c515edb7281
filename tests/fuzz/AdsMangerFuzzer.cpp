// The ad manager under any order of what can happen to it: events of both networks for any
// unit, ads turning ready and used, its public operations, menu presses, scene loads (two of
// the scenes carry an ad manager of their own, which the next load destroys), destruction,
// and time passing, minutes at a time. The networks are the test doubles that raise an event
// only when told.
//
// Promises, checked after every step:
//  - a press loads its scene in the same step, whatever state the ads are in;
//  - no ad manager has more than one delayed reload of each kind pending;
//  - no subscription outlives its manager, and Instance is none or a live manager;
//  - nothing reaches a destroyed manager (the address sanitizer's use-after-free).

#include <fuzzer/FuzzedDataProvider.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/AdsManger.h"
#include "game/MainMenu.h"
#include "tests/ads/ScriptedNetworks.h"
#include "tests/fuzz/FuzzContent.h"

using namespace tp;
using adsdk::AdInfo;
using adsdk::ErrorInfo;
using adsdk::Reward;

namespace {

// A run of JSON members with no braces and no trailing comma: Scene() splices it in after the
// component's type and closes the object itself.
const char* const kAdsFields = R"("primaryInter1": "u1", "primaryInter2": "u2",
    "primaryInter3": "u3", "RewardedadUnitId": "rv", "fallbackAppKey": "app",
    "fallbackInter1": "fb1", "fallbackInter2": "fb2")";

// Scene 0 holds the persistent manager; scenes 1 and 3 add one that the next load destroys.
std::string Scene(const std::string& name, bool persistentAds, bool localAds) {
    // The menu is in every scene, so Press() has a button to find wherever the run has got to. It
    // comes first without a comma; each optional object brings its own leading one, which keeps
    // the list valid JSON for any mix of flags.
    std::string objects = R"({"name": "Menu", "components": [{"type": "MainMenu"}]})";
    if (persistentAds)
        objects +=
            std::string(
                R"(, {"name": "Ads", "persistent": true, "components": [{"type": "AdsManger", )") +
            kAdsFields + "}]}";
    if (localAds)
        objects += std::string(R"(, {"name": "LocalAds", "components": [{"type": "AdsManger", )") +
                   kAdsFields + "}]}";
    return R"({"name": ")" + name + R"(", "objects": [)" + objects + "]}";
}

// The first four are the units kAdsFields gives the manager; "elsewhere" is not among them, so
// events also arrive for a unit it was not set up with.
const std::string kUnits[] = {"u1", "u2", "u3", "rv", "elsewhere", ""};

// One game played through one input. Step() makes a single change and CheckPromises() looks at the
// result, so a broken promise is pinned to the step that broke it.
class Run {
public:
    Run() {
        const auto& scratch = fuzz::ScratchContent::Get();
        std::vector<LoadProblem> problems;
        fuzz::Check(runner::SetUpEngine(engine_, scratch.Options(), problems), "the game sets up");
        // The local shared pointers end with the constructor. The engine holds the networks from
        // then on, and the raw pointers are kept to raise events and count subscriptions.
        auto p = std::make_shared<testing::ScriptedPrimary>(engine_);
        auto f = std::make_shared<testing::ScriptedFallback>(engine_);
        primary_ = p.get();
        fallback_ = f.get();
        // Both services go in before the scenes open and boot, so that a manager starting up finds
        // the scripted networks.
        engine_.SetService<adsdk::PrimaryAdNetwork>(p);
        engine_.SetService<adsdk::FallbackAdNetwork>(f);
        fuzz::Check(engine_.OpenBuildOrder("fuzz-ads-order.json", problems), "the scenes open");
        engine_.Boot();
        Frame(1.0 / 60);
    }

    // Picks one of eight actions. The choice takes one byte modulo 8, so a byte of 11 gives case
    // 3, Ready(). Some actions run no frame, which lets several events pile up at the same game
    // time.
    void Step(FuzzedDataProvider& in) {
        switch (in.ConsumeIntegralInRange(0, 7)) {
            case 0:
                return Press(in.ConsumeIntegralInRange(1, 3));
            case 1:
                return RaisePrimary(in);
            case 2:
                return fallback_->interstitialShowFailed.Raise(
                    {"no fill", in.ConsumeIntegral<int>()});
            case 3:
                return Ready(in);
            case 4:
                return Call(in.ConsumeIntegralInRange(0, 8));
            case 5:
                // The index is a position in the build order. Drawing 0 loads the persistent
                // manager's scene again, possibly while the first such manager is still alive.
                engine_.LoadScene(in.ConsumeIntegralInRange(0, 4));
                return Frame(1.0 / 60);
            case 6:
                return DestroyOne(in.ConsumeBool());
            default:
                // From one frame to over a minute, so back-offs run out.
                return Frame(in.ConsumeBool() ? in.ConsumeIntegralInRange(1, 30) / 60.0
                                              : in.ConsumeIntegralInRange(1, 70));
        }
    }

    void CheckPromises() {
        std::vector<AdsManger*> live;
        engine_.ForEachObject([&](GameObject& o) {
            if (auto* ads = o.GetComponent<AdsManger>()) live.push_back(ads);
        });
        for (AdsManger* ads : live) {
            // The call is looked up by name, so this text must stay the name the manager schedules
            // its reload under; with another the count would say nothing about reloads.
            fuzz::Check(engine_.PendingCallCount(*ads, "LoadAllInterstitials") <= 1,
                        "at most one interstitial reload is pending");
            fuzz::Check(engine_.PendingCallCount(*ads, "LoadRewardedVideo") <= 1,
                        "at most one rewarded reload is pending");
        }
        // A live manager may hold subscriptions of its own, so the counts must be zero only once
        // no manager is left.
        if (live.empty())
            fuzz::Check(primary_->subscriptionCount() == 0 && fallback_->subscriptionCount() == 0,
                        "no subscription outlives its manager");
        AdsManger* instance = AdsManger::Instance.get();
        // Instance is compared by address with the managers just collected, so one that is no
        // longer in the engine fails here.
        fuzz::Check(
            instance == nullptr || std::find(live.begin(), live.end(), instance) != live.end(),
            "Instance is none or a live manager");
    }

private:
    // RunFrame takes the absolute game time, so each step's duration is added to a running clock
    // that moves only forward.
    void Frame(double seconds) {
        now_ += seconds;
        engine_.RunFrame(now_);
    }

    // Presses the first active menu found, or does nothing if there is none. Episode n is build
    // index n + 1: episode 2 must end in scene 3.
    void Press(int episode) {
        MainMenu* menu = nullptr;
        engine_.ForEachObject([&](GameObject& o) {
            if (menu == nullptr && o.activeInHierarchy()) menu = o.GetComponent<MainMenu>();
        });
        if (menu == nullptr) return;
        // Read before the press. The active index alone proves nothing when that episode's scene
        // is already the active one; the count must rise by exactly one.
        const long loads = engine_.sceneLoadCount();
        if (episode == 1)
            menu->LoadEpisode1();
        else if (episode == 2)
            menu->LoadEpisode2();
        else
            menu->LoadEpisode3();
        // A single short frame: a load held back until an ad closes or a timer runs out would miss
        // it and fail the check.
        Frame(1.0 / 60);
        fuzz::Check(
            engine_.activeSceneIndex() == episode + 1 && engine_.sceneLoadCount() == loads + 1,
            "a press loads its scene in the same step");
    }

    const std::string& Unit(FuzzedDataProvider& in) {
        return kUnits[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kUnits) - 1)];
    }

    // Raises any event at any time, with no regard to a network's natural order: an ad may be
    // hidden that was never displayed, or the network may start twice.
    void RaisePrimary(FuzzedDataProvider& in) {
        auto& p = *primary_;
        // Unit and code are drawn before the event is chosen, even for events that use neither, so
        // each event takes the same share of the input.
        const std::string unit = Unit(in);
        const int code = in.ConsumeIntegral<int>();
        switch (in.ConsumeIntegralInRange(0, 13)) {
            case 0:
                return p.started.Raise({});
            case 1:
                return p.interstitialLoaded.Raise(unit);
            case 2:
                return p.interstitialLoadFailed.Raise(unit, code);
            case 3:
                return p.interstitialDisplayed.Raise(unit, AdInfo{});
            case 4:
                return p.interstitialDisplayFailed.Raise(unit, ErrorInfo{code, "failed"}, AdInfo{});
            case 5:
                return p.interstitialHidden.Raise(unit);
            case 6:
                return p.rewardedLoaded.Raise(unit);
            case 7:
                return p.rewardedLoadFailed.Raise(unit, code);
            case 8:
                return p.rewardedDisplayFailed.Raise(unit, code);
            case 9:
                return p.rewardedDisplayed.Raise(unit);
            case 10:
                return p.rewardedClicked.Raise(unit);
            case 11:
                return p.rewardedHidden.Raise(unit);
            case 12:
                // The reward carries the arbitrary code as its number, so zero and negative values
                // reach the manager too.
                return p.rewardReceived.Raise(unit, Reward{"coins", code});
            default:
                return p.rewardReceivedWithInfo.Raise(unit, Reward{"coins", code}, AdInfo{});
        }
    }

    // Changes what the networks hold as ready without raising an event, so readiness and the
    // loaded events can disagree. Repeating an insert or an erase changes nothing.
    void Ready(FuzzedDataProvider& in) {
        const std::string& unit = Unit(in);
        const bool ready = in.ConsumeBool();
        switch (in.ConsumeIntegralInRange(0, 2)) {
            case 0:
                if (ready)
                    primary_->readyInterstitials.insert(unit);
                else
                    primary_->readyInterstitials.erase(unit);
                return;
            case 1:
                if (ready)
                    primary_->readyRewarded.insert(unit);
                else
                    primary_->readyRewarded.erase(unit);
                return;
            default:
                // The fallback has one flag for all its ads, so the unit drawn above goes unused
                // here.
                fallback_->ready = ready;
        }
    }

    // Calls go to the manager that Instance names, and are skipped when there is none, as after a
    // destruction.
    void Call(int op) {
        AdsManger* ads = AdsManger::Instance.get();
        if (ads == nullptr) return;
        switch (op) {
            case 0:
                return ads->showInterstitial();
            case 1:
                return ads->ShowRewardedVideo();
            case 2:
                return ads->InitializeRewardedAds();
            case 3:
                return ads->InitializeInterstitialAds();
            case 4:
                return ads->ShowBanner();
            case 5:
                return ads->HideBanner();
            case 6:
                return ads->TestIntegration();
            case 7:
                return ads->loadInters();
            default:
                (void)ads->IsInterstitialAvailable();
        }
    }

    // The manager, or its whole object; destruction lands at the end of the next frame.
    void DestroyOne(bool wholeObject) {
        // No frame runs here, so until a later step runs one, events and calls can still reach a
        // manager already marked for destruction.
        AdsManger* ads = AdsManger::Instance.get();
        if (ads == nullptr) return;
        if (wholeObject)
            engine_.Destroy(ads->gameObject());
        else
            engine_.Destroy(ads);
    }

    Engine engine_;
    // Not owned: both pointers are good for as long as engine_ keeps the services.
    testing::ScriptedPrimary* primary_ = nullptr;
    testing::ScriptedFallback* fallback_ = nullptr;
    double now_ = 0;
};

}  // namespace

// Runs once before the first input. The scenes do not depend on the input, so they are written
// here and shared by all runs.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    const auto& scratch = fuzz::ScratchContent::Get();
    scratch.Write("scenes/fuzz-ads-0.json", Scene("ads", true, false));
    scratch.Write("scenes/fuzz-ads-1.json", Scene("menu", false, true));
    scratch.Write("scenes/fuzz-ads-2.json", Scene("episode1", false, false));
    scratch.Write("scenes/fuzz-ads-3.json", Scene("episode2", false, true));
    scratch.Write("scenes/fuzz-ads-4.json", Scene("episode3", false, false));
    // The order of this list sets the scene indexes that Step() and Press() count on; a scene put
    // in before the episodes would break the episode + 1 rule.
    scratch.Write("fuzz-ads-order.json", R"({"scenes": ["scenes/fuzz-ads-0.json",
        "scenes/fuzz-ads-1.json", "scenes/fuzz-ads-2.json", "scenes/fuzz-ads-3.json",
        "scenes/fuzz-ads-4.json"]})");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    Run run;
    // Ends after 256 steps or when the bytes run out. A step may run dry halfway: the provider
    // then gives the low end of each range, so a lone last byte choosing case 0 presses episode 1.
    for (int steps = 0; steps < 256 && in.remaining_bytes() > 0; ++steps) {
        run.Step(in);
        run.CheckPromises();
    }
    return 0;
}
