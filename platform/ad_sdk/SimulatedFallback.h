#pragma once
// The simulated fallback network: one interstitial. A load fills with the configured
// probability after its latency once the agent is set up (never before); a loaded ad stays
// ready until shown; a show puts a house ad on screen for the ad's length, or fails with the
// display-fail probability (raising show-failed). A show with nothing loaded does nothing.

#include <cstdint>
#include <string>

#include "platform/ad_sdk/AdConfig.h"
#include "platform/ad_sdk/AdOnScreen.h"
#include "platform/ad_sdk/Chance.h"
#include "platform/ad_sdk/FallbackAdNetwork.h"
#include "platform/ad_sdk/NetworkClock.h"

namespace tp::adsdk {

class SimulatedFallback final : public FallbackAdNetwork {
public:
    SimulatedFallback(Engine& engine, AdScreens& screens, AdBehaviour behaviour,
                      std::uint32_t seed);

    // Delivers what is due and runs the ad on screen; called every frame, paused or not.
    void Tick();
    bool isSetUp() const { return setUp_; }

protected:
    void OnSetup(const std::string& appKey, const std::vector<std::string>& adUnits) override;
    bool OnHasInterstitial() override { return ready_; }
    void OnFetchInterstitial() override;
    void OnPresentInterstitial(const std::string& placement) override;

private:
    AdBehaviour behaviour_;
    Chance chance_;
    NetworkClock clock_;
    AdOnScreen ad_;
    bool setUp_ = false;
    bool loading_ = false;
    bool ready_ = false;
};

}  // namespace tp::adsdk
