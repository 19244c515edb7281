/*
 * Stores a field's text before raising value-changed, and ends editing through end-edit.
 */
#include "platform/ui/InputField.h"

#include "platform/ui/DrawLimits.h"

namespace tp::ui {

void InputField::SetText(const std::string& value) {
    const std::string_view kept = Utf8Prefix(value, kMaxFieldTextBytes);
    // Compared after the cut, so typing past the limit raises nothing.
    if (kept == text) return;
    text = kept;
    onValueChanged.Raise(text);
}

void InputField::EndEdit() {
    std::string current = text;  // a listener may change the field
    // Cleared before the event, so a listener's Refuse() outlasts it.
    refused_ = false;
    onEndEdit.Raise(current);
}

}  // namespace tp::ui
