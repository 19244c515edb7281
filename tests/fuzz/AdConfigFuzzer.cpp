// The ad config a deployer writes: read and checked, then used by the simulated networks
// behind an ad manager for twelve seconds of game time, with an interstitial and a rewarded
// video asked for every two seconds.
//
// Promises: no crash, hang or sanitizer report; every problem names the file; a config reads
// exactly when it has no problem, and then every value is in its range.

#include "ads/AdsManger.h"
#include "platform/ad_sdk/AdConfig.h"
#include "tests/fuzz/FuzzContent.h"

using namespace tp;

namespace {

const char* const kAdsScene = R"({"name": "ads", "objects": [
    {"name": "Ads", "persistent": true, "components": [{"type": "AdsManger",
      "primaryInter1": "u1", "primaryInter2": "u2", "primaryInter3": "u3",
      "RewardedadUnitId": "rv", "fallbackAppKey": "app",
      "fallbackInter1": "fb1", "fallbackInter2": "fb2"}]}]})";

bool Seconds(double s, bool positive) {
    return s >= 0 && s <= 3600 && (!positive || s > 0);
}
bool Probability(double p) {
    return p >= 0 && p <= 1;
}
bool InRange(const adsdk::AdBehaviour& b) {
    return Seconds(b.loadLatency, false) && Probability(b.fill) && Probability(b.displayFail) &&
           Seconds(b.adLength, true);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    fuzz::ScratchContent::Get().Write("scenes/fuzz-ads.json", kAdsScene);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto& scratch = fuzz::ScratchContent::Get();
    const std::string file = scratch.Write("fuzz-ads.json", data, size);

    adsdk::AdConfig config;
    std::vector<LoadProblem> problems;
    const bool read = adsdk::LoadAdConfig(file, config, problems);
    fuzz::CheckProblems(problems);
    fuzz::Check(read == problems.empty(), "a config reads exactly when it has no problem");
    if (!read) return 0;
    fuzz::Check(InRange(config.primary.defaults) && InRange(config.fallback) &&
                    Seconds(config.primary.initLatency, false),
                "every value of a config that reads is in its range");
    for (const auto& [unit, overrides] : config.primary.units)
        fuzz::Check(InRange(config.primary.For(unit)), "every unit's behaviour is in range");

    Engine engine;
    runner::GameOptions options = scratch.Options();
    options.adsConfig = file;
    fuzz::Check(runner::SetUpEngine(engine, options, problems), "a config that reads installs");
    fuzz::Check(
        engine.OpenSingleScene((scratch.root() / "scenes/fuzz-ads.json").string(), problems),
        "the ad scene opens");
    engine.Boot();
    for (int frame = 1; frame <= 60; ++frame) {
        engine.RunFrame(frame * 0.2);
        if (frame % 10 != 0) continue;
        if (AdsManger* ads = AdsManger::Instance.get()) {
            ads->showInterstitial();
            ads->ShowRewardedVideo();
        }
    }
    return 0;
}
