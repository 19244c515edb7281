#pragma once
// The developer panel's way to the ad manager: a scene of its own cannot refer to the ad
// manager's object, so its buttons call these, which pass the call on to the live ad manager
// (or write one warning line when there is none).

#include "platform/engine/Component.h"

class AdDevTools : public tp::Component {
public:
    void ShowRewardedVideo();
    void InitializeRewardedAds();
    void ShowBanner();
    void HideBanner();
    void TestIntegration();
    void loadInters();
};
