/*
 * Awake can only switch the panel on; without the flag nothing is touched.
 */
#include "game/DevPanelSwitch.h"

#include "platform/engine/Engine.h"
#include "platform/engine/LaunchFlags.h"

void DevPanelSwitch::Awake() {
    const auto* flags = engine().Service<tp::LaunchFlags>();
    if (flags != nullptr && flags->devPanel && panel) panel->SetActive(true);
}
