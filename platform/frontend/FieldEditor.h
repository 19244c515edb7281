#pragma once
// Editing the text of a field: the caret and selection, the keys that edit (arrows, Home, End,
// Delete, Backspace, Ctrl+A, Ctrl+V from the clipboard), committed text, and the text an input
// method is still composing, which owns the keys until it commits.

#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/Handle.h"
#include "platform/frontend/KeyMap.h"
#include "platform/frontend/TextEdit.h"
#include "platform/ui/InputField.h"

namespace tp::frontend {

class FieldEditor {
public:
    // Told of a paste (with the field's object path), for the metrics.
    explicit FieldEditor(std::function<void(std::string_view path)> onPaste)
        : onPaste_(std::move(onPaste)) {}

    // The caret and selection in the text of the field last edited.
    const EditState& edit() const { return edit_; }
    const std::string& composing() const { return composing_; }
    void Compose(std::string text) { composing_ = std::move(text); }
    void ClearComposing() { composing_.clear(); }

    // True when the key edits the field (or belongs to the input method while it composes);
    // false for the keys that act as they do elsewhere. `clipboard` reads what Ctrl+V pastes.
    bool Key(ui::InputField& field, const KeyPress& key,
             const std::function<std::string()>& clipboard);
    // Committed text, typed over the selection at the caret.
    void Text(ui::InputField& field, std::string_view utf8);

private:
    EditState& EditOf(ui::InputField& field);
    void Apply(ui::InputField& field);

    std::function<void(std::string_view)> onPaste_;
    Handle<ui::InputField> field_;
    EditState edit_;
    std::string composing_;
};

}  // namespace tp::frontend
