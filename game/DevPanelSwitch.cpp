#include "game/DevPanelSwitch.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Settings.h"

void DevPanelSwitch::Awake() {
    const auto* settings = engine().Service<tp::Settings>();
    if (settings != nullptr && settings->GetOr("dev", "") == "1" && panel) panel->SetActive(true);
}
