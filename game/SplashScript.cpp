#include "game/SplashScript.h"

#include "platform/engine/Engine.h"

namespace {
constexpr int kMainMenu = 1;
constexpr float kSplashSeconds = 6.0f;
}  // namespace

void SplashScript::Start() { Invoke("openScene", kSplashSeconds); }

void SplashScript::openScene() {
    engine().LoadScene(kMainMenu);
    CancelInvoke("openScene");
}
