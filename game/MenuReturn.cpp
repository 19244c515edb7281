#include "game/MenuReturn.h"

#include "game/AdBreak.h"

namespace {
constexpr int kMainMenu = 1;
}

void MenuReturn::OpenMainMenu() {
    ShowInterstitialAndLoad(*this, kMainMenu);
}
