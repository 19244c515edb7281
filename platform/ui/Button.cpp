/*
 * A click goes through only for an interactable button on an active object.
 */
#include "platform/ui/Button.h"

namespace tp::ui {

bool Button::Click() {
    GameObject* go = gameObject();
    if (!interactable || go == nullptr || !go->activeInHierarchy()) return false;
    onClick.Raise();
    return true;
}

}  // namespace tp::ui
