/*
 * Simulates loading and showing per pair of ad kind and unit id, so one id can hold an
 * interstitial and a rewarded ad side by side. Load and Present decide outcomes when called and
 * queue the events on the clock; Tick delivers them, then advances the ad on screen and raises the
 * closing events. Seeded draws make a run repeatable as long as the calls come in the same order.
 */
#include "platform/ad_sdk/SimulatedPrimary.h"

#include "platform/ad_sdk/SdkKey.h"
#include "platform/engine/Log.h"

namespace tp::adsdk {

namespace {
constexpr const char* kNetwork = "primary";
constexpr const char* kShownName = "Primary ad network";
const Reward kReward{"coins", 1};

// The flags can overlap, and the first match wins: a unit whose next ad is loaded while one is on
// screen reads "showing", not "ready".
const char* StateName(bool loading, bool ready, bool showing) {
    if (showing) return "showing";
    if (ready) return "ready";
    if (loading) return "loading";
    return "idle";
}
}  // namespace

SimulatedPrimary::SimulatedPrimary(Engine& engine, AdScreens& screens, PrimaryConfig config,
                                   std::uint32_t seed)
    : PrimaryAdNetwork(engine),
      screens_(screens),
      config_(std::move(config)),
      chance_(seed),
      clock_(engine),
      ad_(screens, clock_) {}

void SimulatedPrimary::OnBegin(const std::vector<std::string>&) {
    // Set at once, so loads are accepted straight after Begin without waiting for the started
    // event. The test-mode flag that event reports is also fixed here, whatever key is provided
    // during the latency.
    begun_ = true;
    if (key_.empty() && !warnedNoKey_) {
        warnedNoKey_ = true;
        Log::Warning("primary ad network: no SDK key is set, so only test ads are served");
    }
    const SdkConfiguration configuration{testMode()};
    clock_.After(config_.initLatency, [this, configuration] {
        started_ = true;
        started.Raise(configuration);
    });
}

bool SimulatedPrimary::Ready(AdKind kind, const std::string& unit) {
    // Looks up without UnitOf, which would create an entry and make a merely queried unit appear
    // in the diagnostics.
    auto it = units_.find({kind, unit});
    return it != units_.end() && it->second.ready;
}

void SimulatedPrimary::Load(AdKind kind, const std::string& unit) {
    Unit& u = UnitOf(kind, unit);
    if (u.loading) return;  // joins the load in flight
    u.loading = true;
    const AdBehaviour b = config_.For(unit);
    // The first failing check gives the code: an empty unit before Begin reports kNotInitialized,
    // not kInvalidUnit. A fill is drawn only when the other checks pass and no ad is held.
    int code = 0;
    if (!begun_)
        code = kNotInitialized;
    else if (unit.empty())
        code = kInvalidUnit;
    else if (!key_.empty() && !IsWellFormedSdkKey(key_))
        code = kInvalidKey;
    else if (!u.ready && !chance_.Draw(b.fill))
        code = kNoFill;  // a held ad is reported again
    const bool held = code == 0 && u.ready;
    // If shown is 2 here and 3 when the load completes, the held ad is gone and the load must draw
    // again.
    const int shownBefore = u.shown;
    clock_.After(b.loadLatency, [this, kind, unit, code, held, shownBefore]() mutable {
        Unit& done = UnitOf(kind, unit);
        // The held ad was shown meanwhile and is used up: this load needs a fill of its own.
        if (held && done.shown != shownBefore && !chance_.Draw(config_.For(unit).fill))
            code = kNoFill;
        done.loading = false;
        done.lastError = code;
        // A failed load leaves ready alone, so an ad already held can still be shown.
        if (code == 0) done.ready = true;
        if (kind == AdKind::Interstitial) {
            if (code == 0)
                interstitialLoaded.Raise(unit);
            else
                interstitialLoadFailed.Raise(unit, code);
        } else {
            if (code == 0)
                rewardedLoaded.Raise(unit);
            else
                rewardedLoadFailed.Raise(unit, code);
        }
    });
}

void SimulatedPrimary::Present(AdKind kind, const std::string& unit) {
    Unit& u = UnitOf(kind, unit);
    if (!u.ready) return;  // nothing loaded: nothing to show
    u.ready = false;       // an ad is shown once, or fails once
    ++u.shown;
    const AdBehaviour b = config_.For(unit);
    if (chance_.Draw(b.displayFail)) return FailDisplay(kind, unit, kDisplayFailed);
    const AdScreen screen{.network = kNetwork,
                          .name = kShownName,
                          .unit = unit,
                          .kind = kind,
                          .testAd = testMode(),
                          .look = HouseAdLook(kind)};
    // A busy screen also costs the unit its ad, since ready was cleared above; it has to be loaded
    // again.
    if (!ad_.Open(screen, b.adLength)) return FailDisplay(kind, unit, kScreenBusy);
    u.showing = true;
    showing_ = Showing{kind, unit};
    // Waits for a later frame, so handlers never run inside the caller's own show call.
    clock_.After(0, [this, kind, unit] {
        if (kind == AdKind::Interstitial)
            interstitialDisplayed.Raise(unit, InfoFor(unit));
        else
            rewardedDisplayed.Raise(unit);
    });
}

void SimulatedPrimary::FailDisplay(AdKind kind, const std::string& unit, int code) {
    UnitOf(kind, unit).lastError = code;
    clock_.After(0, [this, kind, unit, code] {
        if (kind == AdKind::Interstitial) {
            interstitialDisplayFailed.Raise(unit, ErrorInfo{code, ShowFailureMessage(code)},
                                            InfoFor(unit));
        } else {
            rewardedDisplayFailed.Raise(unit, code);
        }
    });
}

// Needs showing_ to be set, which Present does after each successful Open. It is copied and
// cleared before events are raised, so a handler that starts another show doesn't have its new
// record wiped.
void SimulatedPrimary::AdClosed() {
    const Showing s = *showing_;
    showing_.reset();
    UnitOf(s.kind, s.unit).showing = false;
    if (s.kind == AdKind::Interstitial) {
        interstitialHidden.Raise(s.unit);
    } else {
        rewardReceived.Raise(s.unit, kReward);
        rewardReceivedWithInfo.Raise(s.unit, kReward, InfoFor(s.unit));
        rewardedHidden.Raise(s.unit);
    }
}

void SimulatedPrimary::Tick() {
    // The clock goes first, so when displayed falls due in the same tick as the close, it is still
    // raised before hidden.
    clock_.Run();
    if (ad_.Run()) AdClosed();
    // Refreshes the diagnostics each tick while they are open.
    if (screens_.diagnostics() != nullptr) screens_.ShowDiagnostics(Snapshot());
}

void SimulatedPrimary::OnOpenDiagnostics() {
    screens_.ShowDiagnostics(Snapshot());
}

DiagnosticsScreen SimulatedPrimary::Snapshot() const {
    DiagnosticsScreen d;
    d.initialized = started_;
    d.keySet = !key_.empty();
    d.keyLength = key_.size();
    for (const auto& [key, u] : units_) {
        d.units.push_back(
            {key.second, key.first, StateName(u.loading, u.ready, u.showing), u.lastError});
    }
    return d;
}

}  // namespace tp::adsdk
