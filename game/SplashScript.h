#pragma once
// The splash screen: opens the main menu (scene 1) six seconds after it starts.

#include "platform/engine/Component.h"

class SplashScript : public tp::Behaviour {
public:
    // Loads the main menu and cancels the pending timer, so an early call loads it once.
    void openScene();

protected:
    void Start() override;
};
