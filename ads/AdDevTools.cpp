#include "ads/AdDevTools.h"

#include "ads/AdsManger.h"
#include "platform/engine/Log.h"

namespace {
void PassOn(const char* op, void (AdsManger::*fn)()) {
    if (AdsManger* ads = AdsManger::Instance.get()) (ads->*fn)();
    else tp::Log::Warning(std::string("no ad manager is live: ") + op + " is skipped");
}
}  // namespace

void AdDevTools::ShowRewardedVideo() { PassOn("ShowRewardedVideo", &AdsManger::ShowRewardedVideo); }
void AdDevTools::InitializeRewardedAds() { PassOn("InitializeRewardedAds", &AdsManger::InitializeRewardedAds); }
void AdDevTools::ShowBanner() { PassOn("ShowBanner", &AdsManger::ShowBanner); }
void AdDevTools::HideBanner() { PassOn("HideBanner", &AdsManger::HideBanner); }
void AdDevTools::TestIntegration() { PassOn("TestIntegration", &AdsManger::TestIntegration); }
void AdDevTools::loadInters() { PassOn("loadInters", &AdsManger::loadInters); }
