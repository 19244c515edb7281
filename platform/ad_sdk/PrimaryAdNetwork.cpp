/*
 * Puts a trace line around each call into the network and passes the call to its On... hook, which
 * does the work. Commands are traced first, so whatever the hook traces comes after them; the two
 * readiness queries run their hook first, because the answer ends the line. Outcomes return
 * separately through the event members, and one shared walk over those events serves both dropping
 * a component's subscriptions and counting the live ones.
 */
#include "platform/ad_sdk/PrimaryAdNetwork.h"

namespace tp::adsdk {

// The events are given the constructor's parameter rather than engine_, which is declared after
// them and so is bound last. The second string is the name used in the trace, not the member's
// name: interstitialHidden raised for unit "a" reads "event hidden a".
PrimaryAdNetwork::PrimaryAdNetwork(Engine& engine)
    : started(engine, "primary", "initialized"),
      interstitialLoaded(engine, "primary", "loaded"),
      interstitialLoadFailed(engine, "primary", "load_failed"),
      interstitialDisplayed(engine, "primary", "displayed"),
      interstitialDisplayFailed(engine, "primary", "display_failed"),
      interstitialHidden(engine, "primary", "hidden"),
      rewardedLoaded(engine, "primary", "rewarded_loaded"),
      rewardedLoadFailed(engine, "primary", "rewarded_load_failed"),
      rewardedDisplayFailed(engine, "primary", "rewarded_display_failed"),
      rewardedDisplayed(engine, "primary", "rewarded_displayed"),
      rewardedClicked(engine, "primary", "rewarded_clicked"),
      rewardedHidden(engine, "primary", "rewarded_hidden"),
      rewardReceived(engine, "primary", "reward"),
      rewardReceivedWithInfo(engine, "primary", "reward_with_info"),
      engine_(engine) {}

// Does not test tracing() itself. Callers test it first, so that the argument text isn't built for
// nothing.
void PrimaryAdNetwork::TraceCall(const std::string& call) const {
    engine_.Trace(TraceEvent::AdNetwork("primary", call));
}

void PrimaryAdNetwork::ProvideKey(const std::string& key) {
    // The key itself never reaches the trace.
    if (engine_.tracing()) TraceCall(key.empty() ? "key unset" : "key set");
    OnProvideKey(key);
}

void PrimaryAdNetwork::FlagAgeRestricted(bool restricted) {
    if (engine_.tracing()) TraceCall(std::string("age_restricted ") + (restricted ? "true" : "false"));
    OnFlagAgeRestricted(restricted);
}

void PrimaryAdNetwork::FlagNoDataSale(bool noSale) {
    if (engine_.tracing()) TraceCall(std::string("no_data_sale ") + (noSale ? "true" : "false"));
    OnFlagNoDataSale(noSale);
}

void PrimaryAdNetwork::Begin(const std::vector<std::string>& units) {
    if (engine_.tracing()) {
        // Units "a" and "" give the line: init a "". An empty list leaves a bare "init".
        std::string line = "init";
        for (const auto& u : units) line += " " + TraceText(u);
        TraceCall(line);
    }
    OnBegin(units);
}

void PrimaryAdNetwork::FetchInterstitial(const std::string& unit) {
    if (engine_.tracing()) TraceCall("load " + TraceText(unit));
    OnFetchInterstitial(unit);
}

bool PrimaryAdNetwork::HasInterstitial(const std::string& unit) {
    bool ready = OnHasInterstitial(unit);
    if (engine_.tracing()) TraceCall("ready " + TraceText(unit) + (ready ? " true" : " false"));
    return ready;
}

void PrimaryAdNetwork::PresentInterstitial(const std::string& unit) {
    if (engine_.tracing()) TraceCall("show " + TraceText(unit));
    OnPresentInterstitial(unit);
}

void PrimaryAdNetwork::FetchRewarded(const std::string& unit) {
    if (engine_.tracing()) TraceCall("load_rewarded " + TraceText(unit));
    OnFetchRewarded(unit);
}

bool PrimaryAdNetwork::HasRewarded(const std::string& unit) {
    bool ready = OnHasRewarded(unit);
    if (engine_.tracing())
        TraceCall("rewarded_ready " + TraceText(unit) + (ready ? " true" : " false"));
    return ready;
}

void PrimaryAdNetwork::PresentRewarded(const std::string& unit) {
    if (engine_.tracing()) TraceCall("show_rewarded " + TraceText(unit));
    OnPresentRewarded(unit);
}

void PrimaryAdNetwork::RevealBanner(const std::string& unit) {
    if (engine_.tracing()) TraceCall("show_banner " + TraceText(unit));
    OnRevealBanner(unit);
}

void PrimaryAdNetwork::ConcealBanner(const std::string& unit) {
    if (engine_.tracing()) TraceCall("hide_banner " + TraceText(unit));
    OnConcealBanner(unit);
}

void PrimaryAdNetwork::OpenDiagnostics() {
    if (engine_.tracing()) TraceCall("debugger");
    OnOpenDiagnostics();
}

// Self is deduced as const or non-const, so one list serves both callers, and fn must accept
// events of differing argument types. An event added to the class has to be listed here too:
// otherwise UnsubscribeAll would leave its subscriptions in place and subscriptionCount would miss
// them.
template <class Self, class F>
void PrimaryAdNetwork::ForEachEvent(Self& self, F&& fn) {
    fn(self.started);
    fn(self.interstitialLoaded);
    fn(self.interstitialLoadFailed);
    fn(self.interstitialDisplayed);
    fn(self.interstitialDisplayFailed);
    fn(self.interstitialHidden);
    fn(self.rewardedLoaded);
    fn(self.rewardedLoadFailed);
    fn(self.rewardedDisplayFailed);
    fn(self.rewardedDisplayed);
    fn(self.rewardedClicked);
    fn(self.rewardedHidden);
    fn(self.rewardReceived);
    fn(self.rewardReceivedWithInfo);
}

void PrimaryAdNetwork::UnsubscribeAll(const Component& owner) {
    ForEachEvent(*this, [&](auto& event) { event.Unsubscribe(owner); });
}

size_t PrimaryAdNetwork::subscriptionCount() const {
    size_t n = 0;
    // Events with 2 and 1 live subscriptions add up to 3; a component subscribed to both counts
    // once in each.
    ForEachEvent(*this, [&](const auto& event) { n += event.subscriptionCount(); });
    return n;
}

}  // namespace tp::adsdk
