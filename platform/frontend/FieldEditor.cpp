/*
 * Edits a field through a working copy of its text, caret and selection. Key and Text fetch that
 * copy with EditOf, change it, and hand the text back with Apply. There is one copy for all
 * fields, so moving to another field drops the caret and selection of the last.
 */
#include "platform/frontend/FieldEditor.h"

#include "platform/engine/GameObject.h"

namespace tp::frontend {

EditState& FieldEditor::EditOf(ui::InputField& field) {
    // A field the player has not edited here, or whose text the game changed, starts with the
    // caret at the end of its text.
    if (field_.get() != &field || edit_.text != field.text) {
        field_ = Handle<ui::InputField>(&field);
        edit_ = EditAtEnd(field.text);
    }
    return edit_;
}

void FieldEditor::Apply(ui::InputField& field) {
    // A key that changed nothing, such as Backspace in an empty field, does not set the text
    // again.
    if (field.text != edit_.text) field.SetText(edit_.text);
}

bool FieldEditor::Key(ui::InputField& field, const KeyPress& key,
                      const std::function<std::string()>& clipboard) {
    // Enter, Escape and Tab still get through while composing, and reach the default case below,
    // which leaves them to the caller.
    if (!composing_.empty() && key.key != Key::Enter && key.key != Key::Escape &&
        key.key != Key::Tab)
        return true;  // the input method has these keys
    EditState& edit = EditOf(field);
    switch (key.key) {
        case Key::Left:
            MoveCaret(edit, CaretMove::Left);
            return true;
        case Key::Right:
            MoveCaret(edit, CaretMove::Right);
            return true;
        case Key::Home:
            MoveCaret(edit, CaretMove::Home);
            return true;
        case Key::End:
            MoveCaret(edit, CaretMove::End);
            return true;
        case Key::SelectAll:
            SelectAll(edit);
            return true;
        case Key::Backspace:
            EraseBack(edit, key.ctrl);
            break;
        case Key::Delete:
            EraseForward(edit);
            break;
        case Key::Paste:
            // Without a clipboard reader the paste key is still used up, and no paste is reported.
            if (!clipboard) return true;
            if (onPaste_) onPaste_(field.gameObject()->Path());
            Type(edit, clipboard());
            break;
        default:
            return false;
    }
    Apply(field);
    return true;
}

void FieldEditor::Text(ui::InputField& field, std::string_view utf8) {
    Type(EditOf(field), utf8);
    Apply(field);
}

}  // namespace tp::frontend
