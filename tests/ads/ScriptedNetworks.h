/*
 * Fills in the hooks of both ad network classes with bodies that do nothing, record a value or
 * answer from public fields. A test holds the double, sets those fields before the code under test
 * asks, and reads the recorded ones afterwards.
 */
#pragma once
// Scriptable doubles of both ad networks: they answer ready tests as told and raise events
// only when a test raises them; every call shows in the trace.

#include <set>
#include <string>
#include <vector>

#include "platform/ad_sdk/FallbackAdNetwork.h"
#include "platform/ad_sdk/PrimaryAdNetwork.h"

namespace tp::testing {

class ScriptedPrimary : public adsdk::PrimaryAdNetwork {
public:
    using PrimaryAdNetwork::PrimaryAdNetwork;
    // Unit ids that answer as ready. Both sets start empty, and neither fetching nor presenting
    // changes them, so a unit becomes ready only when a test inserts its id.
    std::set<std::string> readyInterstitials;
    std::set<std::string> readyRewarded;
    std::string key;

protected:
    // Kept for comparison, since the trace tells only whether a key was set.
    void OnProvideKey(const std::string& k) override { key = k; }
    void OnFlagAgeRestricted(bool) override {}
    void OnFlagNoDataSale(bool) override {}
    void OnBegin(const std::vector<std::string>&) override {}
    void OnFetchInterstitial(const std::string&) override {}
    bool OnHasInterstitial(const std::string& unit) override {
        return readyInterstitials.count(unit) > 0;
    }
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
    // One flag serves the whole network, as its ready test takes no unit. It stays as set after a
    // fetch or a show.
    bool ready = false;
    int setups = 0;

protected:
    void OnSetup(const std::string&, const std::vector<std::string>&) override { ++setups; }
    bool OnHasInterstitial() override { return ready; }
    void OnFetchInterstitial() override {}
    void OnPresentInterstitial(const std::string&) override {}
};

}  // namespace tp::testing
