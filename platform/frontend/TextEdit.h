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

}  // namespace tp::frontend
