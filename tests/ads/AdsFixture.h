#pragma once
// An engine with an ad manager on a persistent object and the scriptable doubles of both ad
// networks in place of the simulated ones.

#include <string>
#include <vector>

#include "ads/AdsManger.h"
#include "tests/ads/ScriptedNetworks.h"
#include "tests/support/EngineFixture.h"

namespace tp::testing {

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
    void StartWithDoubles(const std::vector<std::string>& scenes = {
                              AdsScene(), R"({"name": "next", "objects": []})"}) {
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
