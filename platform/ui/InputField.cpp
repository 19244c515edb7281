#include "platform/ui/InputField.h"

namespace tp::ui {

void InputField::SetText(const std::string& value) {
    if (value == text) return;
    text = value;
    onValueChanged.Raise(text);
}

void InputField::EndEdit() {
    std::string current = text;  // a listener may change the field
    onEndEdit.Raise(current);
}

}  // namespace tp::ui
