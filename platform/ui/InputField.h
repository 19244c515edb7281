#pragma once
// A text field: its text, the events of a change and of the end of editing, and whether the
// answer it last ended was refused.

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
    // Said by the end-edit listener that judges the text as an answer when it does not take it:
    // the field stays up with the text as typed. refused() tells it until editing ends again.
    void Refuse() { refused_ = true; }
    bool refused() const { return refused_; }

private:
    bool refused_ = false;
};

}  // namespace tp::ui
