/*
 * Wraps each agent call in a trace line and hands the work to the matching On... hook. Tracing is
 * tested before the text is built, so an untraced run skips that string work. Commands are traced
 * before their hook runs; the readiness query is traced after it, since its line carries the
 * answer.
 */
#include "platform/ad_sdk/FallbackAdNetwork.h"

namespace tp::adsdk {

FallbackAdNetwork::FallbackAdNetwork(Engine& engine)
    : interstitialShowFailed(engine, "fallback", "show_failed"), engine_(engine) {}

FallbackAdNetwork& FallbackAdNetwork::Agent() {
    // The flag makes this branch run once, so repeated calls return the network without adding a
    // second receiver. The receiver is marked persistent because it has to outlast scene changes.
    if (!agentCreated_) {
        agentCreated_ = true;
        if (engine_.tracing()) engine_.Trace(TraceEvent::AdNetwork("fallback", "agent"));
        GameObject* receiver = engine_.CreateObject(std::string(kReceiverName));
        receiver->AddComponent<FallbackReceiver>();
        engine_.MarkPersistent(receiver);
    }
    return *this;
}

void FallbackAdNetwork::Setup(const std::string& appKey, const std::vector<std::string>& adUnits) {
    if (engine_.tracing()) {
        std::string line = std::string("init ") + (appKey.empty() ? "unset" : "set");
        for (const auto& u : adUnits) line += " " + TraceText(u);
        engine_.Trace(TraceEvent::AdNetwork("fallback", std::move(line)));
    }
    OnSetup(appKey, adUnits);
}

bool FallbackAdNetwork::HasInterstitial() {
    bool ready = OnHasInterstitial();
    if (engine_.tracing())
        engine_.Trace(TraceEvent::AdNetwork("fallback", ready ? "ready true" : "ready false"));
    return ready;
}

void FallbackAdNetwork::FetchInterstitial() {
    if (engine_.tracing()) engine_.Trace(TraceEvent::AdNetwork("fallback", "load"));
    OnFetchInterstitial();
}

void FallbackAdNetwork::PresentInterstitial(const std::string& placement) {
    if (engine_.tracing())
        engine_.Trace(TraceEvent::AdNetwork("fallback", "show " + TraceText(placement)));
    OnPresentInterstitial(placement);
}

}  // namespace tp::adsdk
