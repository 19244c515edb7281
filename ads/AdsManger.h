#pragma once
// The ad manager: drives the primary mediation network (three interstitial units tried in a
// fixed order, a rewarded unit, a banner unit, the diagnostics screen) and the fallback
// network (one interstitial, shown when no primary unit is ready). Failed loads are retried
// with an exponential back-off; all three primary units are reloaded after every closed
// interstitial and every display failure.
//
// Its subscriptions and delayed calls end with it, and at most one delayed reload of each
// kind is pending at a time: a failure while one is pending only counts.

#include <string>

#include "platform/ad_sdk/AdRecords.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"

namespace tp {
class TypeRegistry;
namespace adsdk {
class PrimaryAdNetwork;
class FallbackAdNetwork;
}  // namespace adsdk
}  // namespace tp

class AdsManger : public tp::Behaviour {
public:
    // The ad manager that woke last; none once it is destroyed.
    static tp::Handle<AdsManger> Instance;

    // The primary network's key, a deployment secret: read from the setting
    // TAPEPLAY_PRIMARY_SDK_KEY at wake, never from scene data, and never written anywhere.
    std::string ufUzwMmx;
    std::string primaryInter1;  // tried third
    std::string primaryInter2;  // tried second
    std::string primaryInter3;  // tried first; loaded at start-up and after a fallback show
    std::string RewardedadUnitId;
    std::string BanneradUnitId = "5c1e7a93d04b28f6";
    std::string fallbackAppKey;
    std::string fallbackInter1;  // the fallback's first unit and its normal placement
    std::string fallbackInter2;  // the fallback's second unit and the placement of the retry

    // The interstitial waterfall: the first ready primary unit (3, 2, 1), else the fallback.
    void showInterstitial();
    void ShowRewardedVideo();
    void InitializeRewardedAds();
    void InitializeInterstitialAds();
    void ShowBanner();
    void HideBanner();
    void TestIntegration();
    bool IsInterstitialAvailable();
    void loadInters();
    void onInterstitialAdShowFailed(const tp::adsdk::FallbackError& error);

    int interstitialRetries() const { return interstitialRetryAttempt; }
    int rewardedRetries() const { return rewardedRetryAttempt; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    friend void RegisterAdsTypes(tp::TypeRegistry& registry);

    void LoadRewardedVideo();
    void LoadAllInterstitials();
    tp::Routine InitializeSdks();

    void onSdkInitialized(const tp::adsdk::SdkConfiguration& configuration);
    void onInterstitialLoaded(const std::string& unit);
    void onInterstitialLoadFailed(const std::string& unit, int code);
    void onInterstitialDisplayed(const std::string& unit, const tp::adsdk::AdInfo& info);
    void onInterstitialDisplayFailed(const std::string& unit, const tp::adsdk::ErrorInfo& error,
                                     const tp::adsdk::AdInfo& info);
    void onRewardReceivedWithInfo(const std::string& unit, const tp::adsdk::Reward& reward,
                                  const tp::adsdk::AdInfo& info);
    void onInterstitialHidden(const std::string& unit);
    void onRewardedLoaded(const std::string& unit);
    void onRewardedLoadFailed(const std::string& unit, int code);
    void onRewardedDisplayFailed(const std::string& unit, int code);
    void onRewardedDisplayed(const std::string& unit);
    void onRewardedClicked(const std::string& unit);
    void onRewardedHidden(const std::string& unit);
    void onRewardReceived(const std::string& unit, const tp::adsdk::Reward& reward);

    // Counts the failure, and schedules the reload unless one of its kind is pending.
    void RetryLater(int& attempts, const char* reloadOp);

    tp::adsdk::PrimaryAdNetwork* primary() const;
    tp::adsdk::FallbackAdNetwork* fallback() const;

    int rewardedRetryAttempt = 0;
    int interstitialRetryAttempt = 0;
};
