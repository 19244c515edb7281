#pragma once
// The ad manager: drives the primary mediation network and the fallback network.

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

class AdsManger : public tp::Behaviour {
public:
    // The ad manager that woke last; none once it is destroyed.
    static tp::Handle<AdsManger> Instance;

    // The interstitial waterfall; returns at once.
    void showInterstitial();
};
