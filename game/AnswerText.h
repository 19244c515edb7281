#pragma once
// Typed answers as the episodes read them: each code point lower-cased by its simple case
// mapping (the same on every machine, whatever its locale), lengths counted in UTF-16 code
// units, comparison exact. Nothing is trimmed. A byte that is not part of valid UTF-8 reads
// as U+FFFD, one per byte.

#include <cstddef>
#include <string>
#include <string_view>

// The text lower-cased, as valid UTF-8.
std::string LowerAnswer(std::string_view text);

// The number of UTF-16 code units the text takes: two for a code point beyond U+FFFF.
std::size_t Utf16Length(std::string_view text);
