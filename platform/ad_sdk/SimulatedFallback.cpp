/*
 * Keeps one ad slot that a fetch fills and a show empties. Delayed results go through the clock,
 * so they take effect only when Tick runs in a later frame. A load that doesn't fill raises
 * nothing: the caller sees it only as an ad that is still not ready.
 */
#include "platform/ad_sdk/SimulatedFallback.h"

namespace tp::adsdk {

namespace {
constexpr const char* kNetwork = "fallback";
constexpr const char* kShownName = "Fallback ad network";
}  // namespace

SimulatedFallback::SimulatedFallback(Engine& engine, AdScreens& screens, AdBehaviour behaviour,
                                     std::uint32_t seed)
    : FallbackAdNetwork(engine),
      behaviour_(behaviour),
      chance_(seed),
      clock_(engine),
      ad_(screens, clock_) {}

void SimulatedFallback::OnSetup(const std::string&, const std::vector<std::string>&) {
    setUp_ = true;
}

void SimulatedFallback::OnFetchInterstitial() {
    if (loading_ || ready_) return;
    loading_ = true;
    // Decided when asked, not when the latency ends, so a Setup during the wait doesn't rescue
    // this load. Before Setup no draw is taken from the seeded sequence.
    const bool fills = setUp_ && chance_.Draw(behaviour_.fill);
    clock_.After(behaviour_.loadLatency, [this, fills] {
        loading_ = false;
        ready_ = fills;
    });
}

void SimulatedFallback::OnPresentInterstitial(const std::string& placement) {
    if (!ready_) return;  // nothing loaded: nothing to show
    // Cleared before the outcome is known, so a failed show uses up the ad as well.
    ready_ = false;
    int code = 0;
    if (chance_.Draw(behaviour_.displayFail)) {
        code = kDisplayFailed;
    } else if (!ad_.Open({.network = kNetwork,
                          .name = kShownName,
                          .unit = placement,
                          .kind = AdKind::Interstitial,
                          .look = HouseAdLook(AdKind::Interstitial)},
                         behaviour_.adLength)) {
        code = kScreenBusy;
    }
    if (code == 0) return;
    clock_.After(0, [this, code] {
        interstitialShowFailed.Raise(FallbackError{ShowFailureMessage(code), code});
    });
}

void SimulatedFallback::Tick() {
    clock_.Run();
    ad_.Run();
}

}  // namespace tp::adsdk
