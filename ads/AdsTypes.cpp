/*
 * Describes the two ad components to the reflection registry, so that their fields and operations
 * can be reached by name. The ad manager gets its ad units and fallback key as fields; the
 * developer panel's component gets operations only.
 */
#include "ads/AdsTypes.h"

#include "ads/AdDevTools.h"
#include "ads/AdsManger.h"
#include "platform/engine/FieldCodec.h"

// LoadRewardedVideo and LoadAllInterstitials are private and reachable here through the friend
// declaration in AdsManger. They are registered under the same names RetryLater hands to Invoke,
// so a rename has to cover both places.
void RegisterAdsTypes(tp::TypeRegistry& registry) {
    // Both types are registered together, so finding the first one stands for both and a repeated
    // call changes nothing.
    if (registry.Find(typeid(AdsManger)) != nullptr) return;
    // The key is no field: it comes from the deployment's settings, never from scene data.
    registry.Register<AdsManger, tp::Behaviour>("AdsManger")
        .Field("primaryInter1", &AdsManger::primaryInter1)
        .Field("primaryInter2", &AdsManger::primaryInter2)
        .Field("primaryInter3", &AdsManger::primaryInter3)
        .Field("RewardedadUnitId", &AdsManger::RewardedadUnitId)
        .Field("BanneradUnitId", &AdsManger::BanneradUnitId)
        .Field("fallbackAppKey", &AdsManger::fallbackAppKey)
        .Field("fallbackInter1", &AdsManger::fallbackInter1)
        .Field("fallbackInter2", &AdsManger::fallbackInter2)
        .Op("showInterstitial", &AdsManger::showInterstitial)
        .Op("ShowRewardedVideo", &AdsManger::ShowRewardedVideo)
        .Op("InitializeRewardedAds", &AdsManger::InitializeRewardedAds)
        .Op("InitializeInterstitialAds", &AdsManger::InitializeInterstitialAds)
        .Op("ShowBanner", &AdsManger::ShowBanner)
        .Op("HideBanner", &AdsManger::HideBanner)
        .Op("TestIntegration", &AdsManger::TestIntegration)
        .Op("loadInters", &AdsManger::loadInters)
        .Op("LoadRewardedVideo", &AdsManger::LoadRewardedVideo)
        .Op("LoadAllInterstitials", &AdsManger::LoadAllInterstitials);
    // The operation names repeat those of the ad manager methods they forward to.
    registry.Register<AdDevTools, tp::Component>("AdDevTools")
        .Op("ShowRewardedVideo", &AdDevTools::ShowRewardedVideo)
        .Op("InitializeRewardedAds", &AdDevTools::InitializeRewardedAds)
        .Op("ShowBanner", &AdDevTools::ShowBanner)
        .Op("HideBanner", &AdDevTools::HideBanner)
        .Op("TestIntegration", &AdDevTools::TestIntegration)
        .Op("loadInters", &AdDevTools::loadInters);
}
