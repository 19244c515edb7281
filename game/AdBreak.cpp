#include "game/AdBreak.h"

#include "ads/AdsManger.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

void ShowInterstitialAndLoad(tp::Component& caller, int sceneIndex) {
    if (AdsManger* ads = AdsManger::Instance.get()) {
        ads->showInterstitial();
    } else {
        tp::Log::Warning("no ad manager is live: the interstitial is skipped");
    }
    caller.engine().LoadScene(sceneIndex);
}
