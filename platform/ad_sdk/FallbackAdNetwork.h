#pragma once
// The fallback ad network as the game sees it: one interstitial, reached through the
// network's process-wide agent (one network per engine, the engine service FallbackAdNetwork).
// Obtaining the agent the first time creates the network's event-receiver object, a
// persistent root object named kReceiverName that lasts as long as the engine. Calls are
// traced as "sdk fallback CALL ARGS" (the app key only as set or unset); an implementation
// supplies the On... half of each call. Events arrive on the main thread in a later frame.

#include <string>
#include <string_view>
#include <vector>

#include "platform/ad_sdk/AdRecords.h"
#include "platform/ad_sdk/SdkEvent.h"

namespace tp::adsdk {

// Marks the fallback network's event-receiver object.
class FallbackReceiver : public Component {};

class FallbackAdNetwork {
public:
    static constexpr std::string_view kReceiverName = "FallbackAdReceiver";

    explicit FallbackAdNetwork(Engine& engine);
    virtual ~FallbackAdNetwork() = default;
    FallbackAdNetwork(const FallbackAdNetwork&) = delete;
    FallbackAdNetwork& operator=(const FallbackAdNetwork&) = delete;

    // The agent; the first call also creates the receiver object.
    FallbackAdNetwork& Agent();
    bool agentCreated() const { return agentCreated_; }

    // --- the agent's calls ----------------------------------------------------------------
    void Setup(const std::string& appKey, const std::vector<std::string>& adUnits);
    bool HasInterstitial();
    void FetchInterstitial();
    void PresentInterstitial(const std::string& placement);

    SdkEvent<FallbackError> interstitialShowFailed;

    void UnsubscribeAll(const Component& owner) { interstitialShowFailed.Unsubscribe(owner); }
    size_t subscriptionCount() const { return interstitialShowFailed.subscriptionCount(); }

protected:
    virtual void OnSetup(const std::string& appKey, const std::vector<std::string>& adUnits) = 0;
    virtual bool OnHasInterstitial() = 0;
    virtual void OnFetchInterstitial() = 0;
    virtual void OnPresentInterstitial(const std::string& placement) = 0;

    Engine& engine() const { return engine_; }

private:
    Engine& engine_;
    bool agentCreated_ = false;
};

}  // namespace tp::adsdk
