#pragma once
// The simulated networks on an engine with an empty scene, configured from an inline ad
// config, and a listener component that records the events it is subscribed to.

#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/ad_sdk/AdScreens.h"
#include "platform/ad_sdk/FallbackAdNetwork.h"
#include "platform/ad_sdk/PrimaryAdNetwork.h"
#include "tests/support/EngineFixture.h"

namespace tp::testing {

class Listener : public Component {};

inline std::string NetworkConfig(double fill, double displayFail, double latency, double adLength,
                                 const std::string& units = "{}") {
    return fmt::format(R"({{"primary": {{"load_latency": {2}, "fill": {0}, "display_fail": {1},
        "ad_length": {3}, "init_latency": 0.5, "units": {4}}},
        "fallback": {{"load_latency": {2}, "fill": {0}, "display_fail": {1}, "ad_length": {3}}}}})",
                       fill, displayFail, latency, adLength, units);
}

class NetworkFixture : public EngineFixture {
protected:
    void StartNetworks(const std::string& config) {
        content.Write("ads.json", config);
        Start({R"({"name": "empty", "objects": []})", R"({"name": "other", "objects": []})"});
        primary = engine.Service<adsdk::PrimaryAdNetwork>();
        fallback = engine.Service<adsdk::FallbackAdNetwork>();
        screens = engine.Service<adsdk::AdScreens>();
        ASSERT_NE(primary, nullptr);
        ASSERT_NE(fallback, nullptr);
        ASSERT_NE(screens, nullptr);
        listener = engine.CreateObject("Listener")->AddComponent<Listener>();
        TakeTrace();
    }
    // Starts the primary network with a key and waits for it to report.
    void BeginPrimary(const std::string& key = "") {
        primary->ProvideKey(key);
        primary->Begin();
        Seconds(0.6);
        TakeTrace();
    }
    // The trace lines of events since the last call.
    std::vector<std::string> Events() {
        std::vector<std::string> out;
        for (auto& line : TakeTrace())
            if (line.find(" event ") != std::string::npos) out.push_back(line);
        return out;
    }

    adsdk::PrimaryAdNetwork* primary = nullptr;
    adsdk::FallbackAdNetwork* fallback = nullptr;
    adsdk::AdScreens* screens = nullptr;
    Listener* listener = nullptr;
};

}  // namespace tp::testing
