#pragma once
// Editing a text field's UTF-8 text the way a player sees it: by user-perceived characters
// (extended grapheme clusters), so Backspace never leaves half an accent or half a flag. The
// rules are pure: no widget, no engine, no platform.

#include <string>
#include <string_view>
#include <utility>

namespace tp::frontend {

// A field's text under editing: typed text goes in at the end, where the caret is, and
// Backspace takes away the character before it.
class TextEdit {
public:
    explicit TextEdit(std::string text = {}) : text_(std::move(text)) {}
    const std::string& text() const { return text_; }

    void Insert(std::string_view utf8) { text_ += utf8; }
    // False when there was nothing to take away.
    bool Backspace();

private:
    std::string text_;
};

// The text without its last user-perceived character. A byte that is not valid UTF-8 counts
// as one character of its own.
std::string RemoveLastCharacter(std::string_view text);

// The byte offset where the last user-perceived character starts (the size when empty).
std::size_t LastCharacterStart(std::string_view text);

// A field's text as it is being edited: the caret and the selection's other end (the anchor),
// as byte offsets that always fall between user-perceived characters.
struct EditState {
    std::string text;
    std::size_t caret = 0;
    std::size_t anchor = 0;  // equal to caret when nothing is selected

    bool hasSelection() const { return caret != anchor; }
    std::size_t selectionStart() const { return caret < anchor ? caret : anchor; }
    std::size_t selectionEnd() const { return caret < anchor ? anchor : caret; }
};

// The state of a field's text with the caret at its end, as when a field starts taking text.
EditState EditAtEnd(std::string text);

enum class CaretMove { Left, Right, Home, End };

// Moves the caret; a selection collapses to the side it moves to.
void MoveCaret(EditState& edit, CaretMove move);
void SelectAll(EditState& edit);
// Replaces the selection with the text, or inserts it at the caret. Line breaks are dropped, as
// a field holds one line (so a pasted paragraph becomes one run of words).
void Type(EditState& edit, std::string_view utf8);
// Backspace: the selection, else the character before the caret, else (word) back to the start
// of the word before it, with the spaces after that word.
void EraseBack(EditState& edit, bool word);
// Delete: the selection, else the character after the caret.
void EraseForward(EditState& edit);

}  // namespace tp::frontend
