// The subtitle cue layout on any text, shown panels and text measure. The input's first byte
// gives the number of panels (0 to 3), the next four bytes each panel's place and size, the
// next 16 bytes the widths of characters by their low bits, and the rest is the cue's text.
// Promises beyond no crash:
//  - nothing is laid out for text of spaces only, else one or two lines in a box inside the
//    canvas and centred, each line inside the box;
//  - the lines hold the text's words in order, from its first, a word wider than a line going
//    on at the start of the next; a cut cue ends its second line with an ellipsis (which also
//    stands for the cue's own line breaks it joins), and only a cut one leaves words out;
//  - each line fits the width but for a single word wider than it (or one of characters that
//    measure nothing, cut at 1 KiB);
//  - the text measured grows at most linearly with the cue (a cut second line once took work
//    growing with the square of its length).

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/CueLayout.h"
#include "tests/fuzz/FuzzContent.h"

using namespace tp;
using fuzz::Check;

namespace {

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::vector<std::string_view> Words(std::string_view s) {
    std::vector<std::string_view> words;
    for (size_t i = 0; i < s.size();) {
        while (i < s.size() && IsSpace(s[i])) ++i;
        const size_t begin = i;
        while (i < s.size() && !IsSpace(s[i])) ++i;
        if (i > begin) words.push_back(s.substr(begin, i - begin));
    }
    return words;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr size_t kHead = 1 + 4 * 3 + 16;
    if (size < kHead) return 0;
    std::vector<ui::RectF> panels;
    for (size_t i = 0; i < data[0] % 4u; ++i) {
        const std::uint8_t* p = data + 1 + 4 * i;
        panels.push_back({p[0] * 5.0f, p[1] * 3.0f, p[2] * 5.0f + 1, p[3] * 3.0f + 1});
    }
    float widths[16];
    for (size_t i = 0; i < 16; ++i) widths[i] = static_cast<float>(data[13 + i] % 32) / 32.0f;
    const std::string_view text(reinterpret_cast<const char*>(data + kHead), size - kHead);

    size_t measured = 0;
    auto width = [&](std::string_view s, float fontSize) {
        measured += s.size();
        float w = 0;
        for (char c : s) w += widths[static_cast<unsigned char>(c) % 16] * fontSize;
        return w;
    };
    const ui::CueStyle style;
    const auto cue = ui::LayOutCue(text, width, panels, style);
    // Each of the sizes tried wraps at most three lines of at most 1 KiB, whatever the cue.
    Check(measured <= 64 * text.size() + 20'000'000,
          "the text measured grows linearly with the cue");

    const auto words = Words(text);
    Check(cue.has_value() == !words.empty(), "a cue is laid out exactly when it has a word");
    if (!cue) return 0;
    Check(cue->lines.size() == 1 || cue->lines.size() == 2, "a cue has one or two lines");
    const ui::RectF& box = cue->box;
    Check(box.x >= -0.01f && box.y >= -0.01f && box.x + box.w <= ui::kCanvasWidth + 0.01f &&
              box.y + box.h <= ui::kCanvasHeight + 0.01f,
          "the box is inside the canvas");
    Check(std::abs(box.x + box.w / 2 - ui::kCanvasWidth / 2) < 0.01f, "the box is centred");

    size_t next = 0;         // the next of the text's words the lines must show
    size_t shownOfNext = 0;  // its bytes the lines before have shown
    for (size_t i = 0; i < cue->lines.size(); ++i) {
        const ui::CueLine& line = cue->lines[i];
        Check(line.rect.y >= box.y - 0.01f && line.rect.y + line.rect.h <= box.y + box.h + 0.01f,
              "each line is inside the box");
        std::string_view shown = line.text;
        const bool last = i + 1 == cue->lines.size();
        if (cue->cut && last) {
            Check(shown.size() >= kEllipsis.size() &&
                      shown.substr(shown.size() - kEllipsis.size()) == kEllipsis,
                  "a cut cue ends with an ellipsis");
            shown.remove_suffix(kEllipsis.size());
        }
        const auto lineWords = Words(shown);
        Check(!lineWords.empty(), "a line shows a word");
        for (size_t k = 0; k < lineWords.size(); ++k) {
            const std::string_view w = lineWords[k];
            Check(next < words.size(), "the lines show the words in order");
            const std::string_view rest = words[next].substr(shownOfNext);
            Check(shownOfNext == 0 || k == 0, "a word goes on only at the start of a line");
            if (w == rest) {
                ++next;
                shownOfNext = 0;
                continue;
            }
            // The start of a word wider than the line, ending an uncut line.
            Check(k + 1 == lineWords.size() && !(cue->cut && last) && !IsSpace(line.text.back()) &&
                      rest.substr(0, w.size()) == w,
                  "the lines show the words in order");
            shownOfNext += w.size();
        }
        Check(lineWords.size() == 1 || width(line.text, cue->fontSize) <= style.maxWidth + 0.01f,
              "a line fits the width but for a single word");
        Check(lineWords.size() == 1 || line.text.size() <= 1024 + kEllipsis.size(),
              "a line of many words holds at most 1 KiB");
    }
    Check(cue->cut || (next == words.size() && shownOfNext == 0),
          "only a cut cue leaves words out");
    Check(cue->fontSize >= style.minFontSize && cue->fontSize <= style.fontSize,
          "the size is between the smallest and the largest");
    return 0;
}
