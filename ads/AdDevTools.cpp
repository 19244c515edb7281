/*
 * Forwards each operation through one helper that looks up the live ad manager at call time, so a
 * manager that was replaced or destroyed in the meantime is never called by mistake. With none
 * alive, only the operation's name goes on, to WarnAdSkipped.
 */
#include "ads/AdDevTools.h"

#include "ads/AdSkipped.h"
#include "ads/AdsManger.h"

namespace {
// fn decides what runs and op only labels the warning, so each caller must pass a matching pair.
void PassOn(const tp::Engine& engine, const char* op, void (AdsManger::*fn)()) {
    if (AdsManger* ads = AdsManger::Instance.get()) {
        (ads->*fn)();
    } else {
        WarnAdSkipped(engine, op);
    }
}
}  // namespace

void AdDevTools::ShowRewardedVideo() {
    PassOn(engine(), "ShowRewardedVideo", &AdsManger::ShowRewardedVideo);
}
void AdDevTools::InitializeRewardedAds() {
    PassOn(engine(), "InitializeRewardedAds", &AdsManger::InitializeRewardedAds);
}
void AdDevTools::ShowBanner() {
    PassOn(engine(), "ShowBanner", &AdsManger::ShowBanner);
}
void AdDevTools::HideBanner() {
    PassOn(engine(), "HideBanner", &AdsManger::HideBanner);
}
void AdDevTools::TestIntegration() {
    PassOn(engine(), "TestIntegration", &AdsManger::TestIntegration);
}
void AdDevTools::loadInters() {
    PassOn(engine(), "loadInters", &AdsManger::loadInters);
}
