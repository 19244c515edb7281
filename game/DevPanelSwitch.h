#pragma once
// Shows the developer panel when the player was started with --dev; the scene keeps the panel
// inactive otherwise. A setting or environment variable never opens it.

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"

class DevPanelSwitch : public tp::Behaviour {
public:
    tp::Handle<tp::GameObject> panel;

protected:
    void Awake() override;
};
