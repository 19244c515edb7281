#pragma once
// The one line breaker of drawn text: labels, typed text and subtitles all break here, so every
// front end breaks a text where the others do. Lines break at '\n' and, when wrapping, also at
// '\r', and before the character that would pass the width: the line then ends after its last
// space or tab (which stays on it), or inside a word that has none. A line holds at least one
// character, however narrow the box. A text ending in '\n' has no empty line after it.
//
// The breaker knows no font: a fit function says how many characters of a text fit in the
// width from its start. Characters are UTF-8 sequences (a malformed one counts as one
// character of the bytes it spans); a byte order mark is no character and never breaks.

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace tp::ui {

// How many characters from the start of `rest` fit in the line's width (rest runs to the end of
// the text, past any line break).
using FitCount = std::function<std::size_t(std::string_view rest)>;

struct LineSpan {
    std::size_t begin = 0;  // the line's first byte
    std::size_t end = 0;    // past its last byte (a '\n' or '\r' that ends it is left out)
    std::size_t next = 0;   // where the next line begins
};

// The line that begins at byte `at` of text (at < text.size()). With wrap false, lines break at
// '\n' only and `fit` is not called.
LineSpan NextLine(std::string_view text, std::size_t at, bool wrap, const FitCount& fit);

// The lines of a text, at most maxLines of them.
std::vector<LineSpan> BreakLines(std::string_view text, bool wrap, const FitCount& fit,
                                 std::size_t maxLines = static_cast<std::size_t>(-1));

// The bytes of the UTF-8 character at `at` (1 to 6; a malformed sequence ends before its first
// byte that does not continue it), and whether it is a byte order mark.
std::size_t CharBytes(std::string_view text, std::size_t at);
bool IsByteOrderMark(std::string_view text, std::size_t at);

// A fit over a width measure: the longest start of rest, within its first maxBytes, no wider
// than maxWidth, in characters and in bytes. The measure must not shrink as a start grows; the
// work follows the length of what fits, not the length of rest.
struct Fitted {
    std::size_t chars = 0;
    std::size_t bytes = 0;
};
Fitted FitByWidth(std::string_view rest, float maxWidth,
                  const std::function<float(std::string_view)>& width,
                  std::size_t maxBytes = static_cast<std::size_t>(-1));

}  // namespace tp::ui
