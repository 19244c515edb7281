#pragma once
// A text field: its text, and the events of a change and of the end of editing.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace tp::ui {

class InputField : public Component {
public:
    std::string text;
    std::string placeholder;
    bool interactable = true;
    Event<std::string> onValueChanged;
    Event<std::string> onEndEdit;

    // Replaces the text, raising value-changed when it differs; text beyond the field's length
    // limit (kMaxFieldTextBytes) is dropped at a character boundary.
    void SetText(const std::string& value);
    // Ends editing, raising end-edit with the current text.
    void EndEdit();
};

}  // namespace tp::ui
