#pragma once
// The main menu: each episode button asks for an interstitial, then loads its episode in the
// same step (scenes 2, 3 and 4); the load never waits for the ad.

#include "platform/engine/Component.h"

class MainMenu : public tp::Behaviour {
public:
    void LoadEpisode1();
    void LoadEpisode2();
    void LoadEpisode3();
};
