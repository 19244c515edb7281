#pragma once
// The way back from an episode to the main menu, for the pause screen: it returns as an
// episode's end does, through the interstitial, so the ad break follows the same rule as every
// other return to the menu.

#include "platform/engine/Component.h"

class MenuReturn : public tp::Behaviour {
public:
    void OpenMainMenu();
};
