#pragma once
// The simulated primary network. Loads succeed with the unit's fill after its load latency;
// a loaded ad stays ready until it is shown; a show puts a house ad on screen (AdScreens) for
// the ad's length, raising displayed, then hidden when it closes (rewarded video also raises
// both reward events first), or fails with the unit's display-fail probability. A show of a
// unit that holds no ad does nothing. Without a key it serves test ads (one warning line);
// with a key that is not well formed every load fails with kInvalidKey. Loads before Begin
// fail with kNotInitialized; a load while the unit is loading joins that load, and a load of
// a unit that holds an ad reports it loaded again, unless that ad is shown before the load
// completes: then the load draws its fill afresh.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "platform/ad_sdk/AdConfig.h"
#include "platform/ad_sdk/AdOnScreen.h"
#include "platform/ad_sdk/Chance.h"
#include "platform/ad_sdk/NetworkClock.h"
#include "platform/ad_sdk/PrimaryAdNetwork.h"

namespace tp::adsdk {

class SimulatedPrimary final : public PrimaryAdNetwork {
public:
    SimulatedPrimary(Engine& engine, AdScreens& screens, PrimaryConfig config, std::uint32_t seed);

    // Delivers what is due and runs the ad on screen; called every frame, paused or not.
    void Tick();
    bool hasStarted() const { return started_; }

protected:
    void OnProvideKey(const std::string& key) override { key_ = key; }
    // House ads target no one, so the privacy flags change nothing here.
    void OnFlagAgeRestricted(bool) override {}
    void OnFlagNoDataSale(bool) override {}
    void OnBegin(const std::vector<std::string>& units) override;
    void OnFetchInterstitial(const std::string& unit) override { Load(AdKind::Interstitial, unit); }
    bool OnHasInterstitial(const std::string& unit) override {
        return Ready(AdKind::Interstitial, unit);
    }
    void OnPresentInterstitial(const std::string& unit) override {
        Present(AdKind::Interstitial, unit);
    }
    void OnFetchRewarded(const std::string& unit) override { Load(AdKind::Rewarded, unit); }
    bool OnHasRewarded(const std::string& unit) override { return Ready(AdKind::Rewarded, unit); }
    void OnPresentRewarded(const std::string& unit) override { Present(AdKind::Rewarded, unit); }
    // No banner is ever created, so there is none to show or hide.
    void OnRevealBanner(const std::string&) override {}
    void OnConcealBanner(const std::string&) override {}
    void OnOpenDiagnostics() override;

private:
    struct Unit {
        bool loading = false;
        bool ready = false;
        bool showing = false;
        int shown = 0;  // ads used up by a show, so a load in flight knows its held ad is gone
        int lastError = 0;
    };
    struct Showing {
        AdKind kind;
        std::string unit;
    };
    using Key = std::pair<AdKind, std::string>;

    Unit& UnitOf(AdKind kind, const std::string& unit) { return units_[{kind, unit}]; }
    bool Ready(AdKind kind, const std::string& unit);
    void Load(AdKind kind, const std::string& unit);
    void Present(AdKind kind, const std::string& unit);
    void FailDisplay(AdKind kind, const std::string& unit, int code);
    void AdClosed();
    bool testMode() const { return key_.empty(); }
    AdInfo InfoFor(const std::string& unit) const { return {unit, "house", testMode()}; }
    DiagnosticsScreen Snapshot() const;

    AdScreens& screens_;
    PrimaryConfig config_;
    Chance chance_;
    NetworkClock clock_;
    AdOnScreen ad_;
    std::string key_;
    bool begun_ = false;
    bool started_ = false;
    bool warnedNoKey_ = false;
    std::map<Key, Unit> units_;
    std::optional<Showing> showing_;
};

}  // namespace tp::adsdk
