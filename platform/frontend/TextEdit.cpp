#include "platform/frontend/TextEdit.h"

#include <utf8proc.h>

namespace tp::frontend {

std::size_t LastCharacterStart(std::string_view text) {
    std::size_t lastStart = 0;
    utf8proc_int32_t state = 0;
    utf8proc_int32_t previous = -1;  // none, or the code point before pos
    std::size_t pos = 0;
    while (pos < text.size()) {
        utf8proc_int32_t cp = 0;
        auto n = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data() + pos),
                                  static_cast<utf8proc_ssize_t>(text.size() - pos), &cp);
        if (n <= 0) {
            // A stray byte: a character of its own, and nothing joins across it.
            lastStart = pos;
            previous = -1;
            state = 0;
            ++pos;
            continue;
        }
        if (previous < 0 || utf8proc_grapheme_break_stateful(previous, cp, &state)) {
            lastStart = pos;
            if (previous < 0) state = 0;
        }
        previous = cp;
        pos += static_cast<std::size_t>(n);
    }
    return text.empty() ? 0 : lastStart;
}

bool TextEdit::Backspace() {
    if (text_.empty()) return false;
    text_.resize(LastCharacterStart(text_));
    return true;
}

std::string RemoveLastCharacter(std::string_view text) {
    return std::string(text.substr(0, LastCharacterStart(text)));
}

}  // namespace tp::frontend
