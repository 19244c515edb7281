#pragma once
// The primary ad-mediation network as the game sees it: process-wide calls (one network per
// engine, reached as the engine service PrimaryAdNetwork) and multicast events, delivered on
// the main thread in a later frame than the call that caused them. Ad units are addressed by
// their unit id. Every call is traced as "sdk primary CALL ARGS" (the key only as set or unset);
// an implementation supplies the On... half of each call.

#include <string>
#include <vector>

#include "platform/ad_sdk/AdRecords.h"
#include "platform/ad_sdk/SdkEvent.h"

namespace tp::adsdk {

class PrimaryAdNetwork {
public:
    explicit PrimaryAdNetwork(Engine& engine);
    virtual ~PrimaryAdNetwork() = default;
    PrimaryAdNetwork(const PrimaryAdNetwork&) = delete;
    PrimaryAdNetwork& operator=(const PrimaryAdNetwork&) = delete;

    // --- set-up: the key and both flags come before Begin --------------------------------
    void ProvideKey(const std::string& key);
    void FlagAgeRestricted(bool restricted);
    void FlagNoDataSale(bool noSale);
    // Starts the network; `started` follows. The unit list may be empty.
    void Begin(const std::vector<std::string>& units = {});

    // --- interstitials and rewarded video: the outcome comes back through the events -------
    void FetchInterstitial(const std::string& unit);
    bool HasInterstitial(const std::string& unit);
    void PresentInterstitial(const std::string& unit);
    void FetchRewarded(const std::string& unit);
    bool HasRewarded(const std::string& unit);
    void PresentRewarded(const std::string& unit);

    // --- banner and diagnostics -----------------------------------------------------------
    void RevealBanner(const std::string& unit);
    void ConcealBanner(const std::string& unit);
    void OpenDiagnostics();

    // --- events ---------------------------------------------------------------------------
    SdkEvent<SdkConfiguration> started;
    SdkEvent<std::string> interstitialLoaded;
    SdkEvent<std::string, int> interstitialLoadFailed;
    SdkEvent<std::string, AdInfo> interstitialDisplayed;
    SdkEvent<std::string, ErrorInfo, AdInfo> interstitialDisplayFailed;
    SdkEvent<std::string> interstitialHidden;
    SdkEvent<std::string> rewardedLoaded;
    SdkEvent<std::string, int> rewardedLoadFailed;
    SdkEvent<std::string, int> rewardedDisplayFailed;
    SdkEvent<std::string> rewardedDisplayed;
    SdkEvent<std::string> rewardedClicked;
    SdkEvent<std::string> rewardedHidden;
    SdkEvent<std::string, Reward> rewardReceived;
    SdkEvent<std::string, Reward, AdInfo> rewardReceivedWithInfo;

    // Drops every subscription the component made to any of the events above.
    void UnsubscribeAll(const Component& owner);
    // Live subscriptions over all events.
    size_t subscriptionCount() const;

protected:
    virtual void OnProvideKey(const std::string& key) = 0;
    virtual void OnFlagAgeRestricted(bool restricted) = 0;
    virtual void OnFlagNoDataSale(bool noSale) = 0;
    virtual void OnBegin(const std::vector<std::string>& units) = 0;
    virtual void OnFetchInterstitial(const std::string& unit) = 0;
    virtual bool OnHasInterstitial(const std::string& unit) = 0;
    virtual void OnPresentInterstitial(const std::string& unit) = 0;
    virtual void OnFetchRewarded(const std::string& unit) = 0;
    virtual bool OnHasRewarded(const std::string& unit) = 0;
    virtual void OnPresentRewarded(const std::string& unit) = 0;
    virtual void OnRevealBanner(const std::string& unit) = 0;
    virtual void OnConcealBanner(const std::string& unit) = 0;
    virtual void OnOpenDiagnostics() = 0;

    Engine& engine() const { return engine_; }

private:
    void TraceCall(const std::string& call) const;
    template <class Self, class F>
    static void ForEachEvent(Self& self, F&& fn);

    Engine& engine_;
};

}  // namespace tp::adsdk
