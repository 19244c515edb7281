/*
 * Edits UTF-8 text by byte offsets that are kept on grapheme cluster boundaries found with
 * utf8proc. Boundaries does the splitting, and the caret, erase and clamp helpers all build on it.
 * The editing functions, apart from SelectAll, first clamp the caret and anchor, then treat a
 * selection as a unit before they look at single characters. Boundaries are worked out again from
 * the start of the text at each lookup, so nothing has to be kept in step with the text.
 */
#include "platform/frontend/TextEdit.h"

#include <utf8proc.h>

#include <vector>

namespace tp::frontend {

namespace {

// Where each user-perceived character starts, then the text's size.
std::vector<std::size_t> Boundaries(std::string_view text) {
    // For an e, a two-byte combining accent and an x, the result is 0, 3, 4. Empty text gives a
    // single 0.
    std::vector<std::size_t> starts;
    utf8proc_int32_t state = 0;
    utf8proc_int32_t previous = -1;
    std::size_t pos = 0;
    while (pos < text.size()) {
        utf8proc_int32_t cp = 0;
        auto n = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data() + pos),
                                  static_cast<utf8proc_ssize_t>(text.size() - pos), &cp);
        // An invalid byte stands alone: clearing previous makes whatever follows start a new
        // character, and advancing by one byte keeps the loop moving.
        if (n <= 0) {
            starts.push_back(pos);
            previous = -1;
            state = 0;
            ++pos;
            continue;
        }
        // The state carries what pairs of code points cannot show, such as whether a flag's two
        // halves are already joined, so it must live across iterations.
        if (previous < 0 || utf8proc_grapheme_break_stateful(previous, cp, &state)) {
            starts.push_back(pos);
            if (previous < 0) state = 0;
        }
        previous = cp;
        pos += static_cast<std::size_t>(n);
    }
    starts.push_back(text.size());
    return starts;
}

std::size_t Before(std::string_view text, std::size_t at) {
    std::size_t best = 0;
    for (std::size_t b : Boundaries(text))
        if (b < at) best = b;
    return best;
}

std::size_t After(std::string_view text, std::size_t at) {
    for (std::size_t b : Boundaries(text))
        if (b > at) return b;
    return text.size();
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t';
}

void EraseSelection(EditState& edit) {
    const std::size_t start = edit.selectionStart();
    edit.text.erase(start, edit.selectionEnd() - start);
    edit.caret = edit.anchor = start;
}

// Keeps offsets inside the text and on its boundaries, whatever the caller set.
void Clamp(EditState& edit) {
    const auto bounds = Boundaries(edit.text);
    // Rounds down to a boundary; an offset past the end becomes the text's size, so 99 in a
    // three-byte text becomes 3.
    auto snap = [&](std::size_t at) {
        std::size_t best = 0;
        for (std::size_t b : bounds)
            if (b <= at) best = b;
        return best;
    };
    edit.caret = snap(edit.caret);
    edit.anchor = snap(edit.anchor);
}

}  // namespace

std::size_t LastCharacterStart(std::string_view text) {
    return Before(text, text.size());
}

bool TextEdit::Backspace() {
    if (text_.empty()) return false;
    text_.resize(LastCharacterStart(text_));
    return true;
}

std::string RemoveLastCharacter(std::string_view text) {
    return std::string(text.substr(0, LastCharacterStart(text)));
}

EditState EditAtEnd(std::string text) {
    EditState edit;
    // The size is taken before the text is moved from.
    edit.caret = edit.anchor = text.size();
    edit.text = std::move(text);
    return edit;
}

void MoveCaret(EditState& edit, CaretMove move) {
    Clamp(edit);
    switch (move) {
        case CaretMove::Left:
            // With a selection the caret goes to its edge without stepping a character further.
            edit.caret =
                edit.hasSelection() ? edit.selectionStart() : Before(edit.text, edit.caret);
            break;
        case CaretMove::Right:
            edit.caret = edit.hasSelection() ? edit.selectionEnd() : After(edit.text, edit.caret);
            break;
        case CaretMove::Home:
            edit.caret = 0;
            break;
        case CaretMove::End:
            edit.caret = edit.text.size();
            break;
    }
    edit.anchor = edit.caret;
}

void SelectAll(EditState& edit) {
    edit.anchor = 0;
    edit.caret = edit.text.size();
}

void Type(EditState& edit, std::string_view utf8) {
    Clamp(edit);
    std::string line;
    line.reserve(utf8.size());
    // Dropping single bytes cannot split a character, as bytes of a multi-byte UTF-8 sequence are
    // never ASCII.
    for (char c : utf8)
        if (c != '\n' && c != '\r') line += c;
    if (edit.hasSelection()) EraseSelection(edit);
    edit.text.insert(edit.caret, line);
    edit.caret = edit.anchor = edit.caret + line.size();
    // Inserted text can join its neighbour: an e typed before a lone combining accent leaves
    // offset 1 inside a character, so the caret snaps back to 0.
    Clamp(edit);
}

void EraseBack(EditState& edit, bool word) {
    Clamp(edit);
    if (edit.hasSelection()) return EraseSelection(edit);
    std::size_t from = Before(edit.text, edit.caret);
    if (word) {
        // In "one two" followed by two spaces, the caret goes from 9 to 7 over the spaces, then to
        // 4 over the word, leaving "one ".
        from = edit.caret;
        while (from > 0 && IsSpace(edit.text[from - 1])) --from;
        while (from > 0 && !IsSpace(edit.text[from - 1])) from = Before(edit.text, from);
    }
    edit.text.erase(from, edit.caret - from);
    edit.caret = edit.anchor = from;
}

void EraseForward(EditState& edit) {
    Clamp(edit);
    if (edit.hasSelection()) return EraseSelection(edit);
    // At the end of the text After returns its size, so nothing is erased.
    edit.text.erase(edit.caret, After(edit.text, edit.caret) - edit.caret);
    edit.anchor = edit.caret;
}

}  // namespace tp::frontend
