/*
 * Asks the live ad manager for an interstitial or warns that there is none; both paths reach the
 * scene load.
 */
#include "game/AdBreak.h"

#include "ads/AdSkipped.h"
#include "ads/AdsManger.h"
#include "platform/engine/Engine.h"

void ShowInterstitialAndLoad(tp::Component& caller, int sceneIndex) {
    if (AdsManger* ads = AdsManger::Instance.get()) {
        ads->showInterstitial();
    } else {
        WarnAdSkipped(caller.engine(), "the interstitial");
    }
    caller.engine().LoadScene(sceneIndex);
}
