#include "platform/ui/Text.h"

namespace tp::ui {

Text* FindText(GameObject& object) {
    if (!object.activeInHierarchy()) return nullptr;
    if (auto* t = object.GetComponent<Text>()) return t;
    for (const auto& child : object.children()) {
        if (Text* t = FindText(*child)) return t;
    }
    return nullptr;
}

}  // namespace tp::ui
