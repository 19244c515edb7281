#include "platform/ad_sdk/SimulatedFallback.h"

#include <algorithm>

namespace tp::adsdk {

namespace {
constexpr const char* kNetwork = "fallback";
}

SimulatedFallback::SimulatedFallback(Engine& engine, AdScreens& screens, AdBehaviour behaviour,
                                     std::uint32_t seed)
    : FallbackAdNetwork(engine), screens_(screens), behaviour_(behaviour), chance_(seed), clock_(engine) {}

void SimulatedFallback::OnSetup(const std::string&, const std::vector<std::string>&) { setUp_ = true; }

void SimulatedFallback::OnFetchInterstitial() {
    if (loading_ || ready_) return;
    loading_ = true;
    const bool fills = setUp_ && chance_.Draw(behaviour_.fill);
    clock_.After(behaviour_.loadLatency, [this, fills] {
        loading_ = false;
        ready_ = fills;
    });
}

void SimulatedFallback::OnPresentInterstitial(const std::string& placement) {
    if (!ready_) return;  // nothing loaded: nothing to show
    ready_ = false;
    int code = 0;
    const double now = clock_.now();
    if (chance_.Draw(behaviour_.displayFail)) {
        code = kDisplayFailed;
    } else if (!screens_.Open({kNetwork, placement, AdKind::Interstitial, false, behaviour_.adLength,
                               behaviour_.adLength / 2, false})) {
        code = kScreenBusy;
    }
    if (code != 0) {
        clock_.After(0, [this, code] {
            interstitialShowFailed.Raise(FallbackError{
                code == kScreenBusy ? "another ad is on screen" : "the ad could not be shown", code});
        });
        return;
    }
    closesAt_ = now + behaviour_.adLength;
    closableAt_ = now + behaviour_.adLength / 2;
}

void SimulatedFallback::Tick() {
    clock_.Run();
    if (!closesAt_) return;
    const double now = clock_.now();
    if (AdScreen* screen = screens_.Current(kNetwork)) {
        screen->secondsLeft = std::max(0.0, *closesAt_ - now);
        screen->closableIn = std::max(0.0, closableAt_ - now);
        screen->closable = screen->closableIn == 0;
    }
    if (now + 1e-9 >= *closesAt_ || screens_.closeRequested()) {
        closesAt_.reset();
        screens_.Dismiss();
    }
}

}  // namespace tp::adsdk
