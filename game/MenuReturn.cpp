#include "game/MenuReturn.h"

#include "platform/engine/Engine.h"

namespace {
constexpr int kMainMenu = 1;
}

void MenuReturn::OpenMainMenu() {
    engine().LoadScene(kMainMenu);
}
