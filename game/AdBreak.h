#pragma once
// The hand-over between scenes: an interstitial first, then the scene load in the same step.

#include "platform/engine/Component.h"

// Calls showInterstitial on the live ad manager (with one warning when there is none: see
// WarnAdSkipped) and requests the load of the scene; the load never waits for the ad.
void ShowInterstitialAndLoad(tp::Component& caller, int sceneIndex);
