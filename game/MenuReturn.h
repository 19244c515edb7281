#pragma once
// The way back from an episode to the main menu, for the pause screen: the menu loads at
// once, with no interstitial, since a player who leaves should not be shown an ad for it.

#include "platform/engine/Component.h"

class MenuReturn : public tp::Behaviour {
public:
    void OpenMainMenu();
};
