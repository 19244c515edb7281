#pragma once
// An engine with an ad manager on a persistent object and scriptable doubles of both ad
// networks in place of the simulated ones. The doubles answer ready tests as told and raise
// events only when a test raises them; every call shows in the trace.

#include <set>
#include <string>
#include <vector>

#include "ads/AdsManger.h"
#include "platform/ad_sdk/FallbackAdNetwork.h"
#include "platform/ad_sdk/PrimaryAdNetwork.h"
#include "tests/support/EngineFixture.h"

namespace tp::testing {

class ScriptedPrimary : public adsdk::PrimaryAdNetwork {
public:
    using PrimaryAdNetwork::PrimaryAdNetwork;
    std::set<std::string> readyInterstitials;
    std::set<std::string> readyRewarded;
    std::string key;

protected:
    void OnProvideKey(const std::string& k) override { key = k; }
    void OnFlagAgeRestricted(bool) override {}
    void OnFlagNoDataSale(bool) override {}
    void OnBegin(const std::vector<std::string>&) override {}
    void OnFetchInterstitial(const std::string&) override {}
    bool OnHasInterstitial(const std::string& unit) override { return readyInterstitials.count(unit) > 0; }
    void OnPresentInterstitial(const std::string&) override {}
    void OnFetchRewarded(const std::string&) override {}
    bool OnHasRewarded(const std::string& unit) override { return readyRewarded.count(unit) > 0; }
    void OnPresentRewarded(const std::string&) override {}
    void OnRevealBanner(const std::string&) override {}
    void OnConcealBanner(const std::string&) override {}
    void OnOpenDiagnostics() override {}
};

class ScriptedFallback : public adsdk::FallbackAdNetwork {
public:
    using FallbackAdNetwork::FallbackAdNetwork;
    bool ready = false;
    int setups = 0;

protected:
    void OnSetup(const std::string&, const std::vector<std::string>&) override { ++setups; }
    bool OnHasInterstitial() override { return ready; }
    void OnFetchInterstitial() override {}
    void OnPresentInterstitial(const std::string&) override {}
};

// The ad manager's scene: one persistent object with the unit ids set, and a plain scene 1.
inline std::string AdsScene(const std::string& extraObjects = "") {
    return R"({"name": "ads", "objects": [
        {"name": "Ads", "persistent": true, "components": [{"type": "AdsManger",
          "primaryInter1": "u1", "primaryInter2": "u2", "primaryInter3": "u3",
          "RewardedadUnitId": "rv", "BanneradUnitId": "b1",
          "fallbackAppKey": "app", "fallbackInter1": "fb1", "fallbackInter2": "fb2"}]})" +
           extraObjects + "]}";
}

class AdsFixture : public EngineFixture {
protected:
    // Opens the scenes, puts the doubles in place and runs the first frame; the manager's
    // start-up runs two frames later.
    void StartWithDoubles(const std::vector<std::string>& scenes = {AdsScene(), R"({"name": "next", "objects": []})"}) {
        auto problems = Open(scenes);
        for (const auto& p : problems) ADD_FAILURE() << p.Format();
        auto p = std::make_shared<ScriptedPrimary>(engine);
        auto f = std::make_shared<ScriptedFallback>(engine);
        primary = p.get();
        fallback = f.get();
        engine.SetService<adsdk::PrimaryAdNetwork>(p);
        engine.SetService<adsdk::FallbackAdNetwork>(f);
        Frame();
        ads = Get<AdsManger>("Ads");
        ASSERT_NE(ads, nullptr);
    }

    // Runs frames until the manager's start-up has run, then drops the trace.
    void StartUp() {
        Frames(3);
        TakeTrace();
    }
    void Initialized() {
        primary->started.Raise(adsdk::SdkConfiguration{});
        TakeTrace();
    }

    // Trace lines of the ad networks since the last call.
    std::vector<std::string> SdkTrace() {
        std::vector<std::string> out;
        for (auto& line : TakeTrace())
            if (line.rfind("sdk ", 0) == 0) out.push_back(line);
        return out;
    }

    // Steps the clock until a trace line equal to `line` appears; the seconds it took, or -1.
    double SecondsUntil(const std::string& line, double limit = 100) {
        const double start = now();
        while (now() - start < limit) {
            Frame();
            for (const auto& l : TakeTrace())
                if (l == line) return now() - start;
        }
        return -1;
    }

    ScriptedPrimary* primary = nullptr;
    ScriptedFallback* fallback = nullptr;
    AdsManger* ads = nullptr;
};

}  // namespace tp::testing
