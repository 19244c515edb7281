/*
 * Decodes UTF-8 answers with utf8proc one code point at a time; lower-casing and length counting
 * share that walk, so both treat invalid bytes alike.
 */
#include "game/AnswerText.h"

#include <cstdint>

#include <utf8proc.h>

namespace {

constexpr utf8proc_int32_t kReplacement = 0xFFFD;

// Calls fn with each code point of the text; an invalid byte counts as U+FFFD on its own.
template <class Fn>
void ForEachCodePoint(std::string_view text, Fn&& fn) {
    const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
    std::size_t at = 0;
    while (at < text.size()) {
        utf8proc_int32_t cp = -1;
        const utf8proc_ssize_t used =
            utf8proc_iterate(bytes + at, static_cast<utf8proc_ssize_t>(text.size() - at), &cp);
        // Stepping one byte past an error keeps the loop moving: 'a', 0xFF, 'b' gives three code
        // points, the middle one U+FFFD.
        if (used <= 0 || cp < 0) {
            fn(kReplacement);
            at += 1;
        } else {
            fn(cp);
            at += static_cast<std::size_t>(used);
        }
    }
}

}  // namespace

std::string LowerAnswer(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    ForEachCodePoint(text, [&out](utf8proc_int32_t cp) {
        // Four bytes hold the longest UTF-8 form of a code point.
        utf8proc_uint8_t buf[4];
        const utf8proc_ssize_t n = utf8proc_encode_char(utf8proc_tolower(cp), buf);
        out.append(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(n));
    });
    return out;
}

std::size_t Utf16Length(std::string_view text) {
    std::size_t units = 0;
    // "meat" counts 4; one emoji beyond U+FFFF counts 2.
    ForEachCodePoint(text, [&units](utf8proc_int32_t cp) { units += cp > 0xFFFF ? 2 : 1; });
    return units;
}
