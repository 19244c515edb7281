#include "game/MainMenu.h"

#include "game/AdBreak.h"

void MainMenu::LoadEpisode1() { ShowInterstitialAndLoad(*this, 2); }
void MainMenu::LoadEpisode2() { ShowInterstitialAndLoad(*this, 3); }
void MainMenu::LoadEpisode3() { ShowInterstitialAndLoad(*this, 4); }
