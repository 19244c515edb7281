#pragma once
// Editing a text field's UTF-8 text the way a player sees it: by user-perceived characters
// (extended grapheme clusters), so Backspace never leaves half an accent or half a flag.

#include <string>
#include <string_view>

namespace tp::frontend {

// The text without its last user-perceived character. A byte that is not valid UTF-8 counts
// as one character of its own.
std::string RemoveLastCharacter(std::string_view text);

// The byte offset where the last user-perceived character starts (the size when empty).
std::size_t LastCharacterStart(std::string_view text);

}  // namespace tp::frontend
