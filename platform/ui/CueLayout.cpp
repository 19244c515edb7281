#include "platform/ui/CueLayout.h"

#include <algorithm>

#include "platform/ui/LineBreak.h"

namespace tp::ui {
namespace {

constexpr size_t kMaxLines = 2;
constexpr std::string_view kEllipsis = "\xE2\x80\xA6";
// No line of a real font holds this much in the width of a screen; characters that measure
// nothing (marks, joiners) would otherwise let one line, and the work of measuring it as it
// grows, run on without end.
constexpr size_t kLongestLine = 1024;  // bytes

// A carriage return ends a line, as in the WebVTT files cues come from and in the line breaker.
bool IsLineBreak(char c) {
    return c == '\n' || c == '\r';
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || IsLineBreak(c);
}

// The next word at or after `at` in s (ending `at` past it), or empty at the end.
std::string_view NextWord(std::string_view s, size_t& at) {
    while (at < s.size() && IsSpace(s[at])) ++at;
    const size_t begin = at;
    while (at < s.size() && !IsSpace(s[at])) ++at;
    return s.substr(begin, at - begin);
}

struct Wrapped {
    // At most kMaxLines + 1: a line past the last one only says the text does not fit, so
    // wrapping stops there, however long the text.
    std::vector<std::string> lines;
    size_t secondAt = 0;  // where the words after the first line begin
};

// The cue's words one space apart, its own line breaks kept as '\n' (blank lines dropped).
std::string Words(std::string_view text) {
    std::string out;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find_first_of("\n\r", start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view paragraph = text.substr(0, end);
        bool first = true;
        for (size_t at = start;;) {
            const std::string_view w = NextWord(paragraph, at);
            if (w.empty()) break;
            if (first && !out.empty())
                out += '\n';
            else if (!first)
                out += ' ';
            out += w;
            first = false;
        }
        start = end + 1;
    }
    return out;
}

// The shared breaker over the cue's words. A space at a break may hang past the width (it is
// not drawn), and a line stops at a line break rather than at the width, so words are measured
// without the space after them.
Wrapped Wrap(std::string_view words, float size, const TextWidth& width, float maxWidth) {
    auto measure = [&](std::string_view s) { return width(s, size); };
    auto fit = [&](std::string_view rest) {
        const std::string_view paragraph = rest.substr(0, rest.find('\n'));
        const Fitted f = FitByWidth(paragraph, maxWidth, measure, kLongestLine);
        const bool wordEnds = f.bytes == paragraph.size() || paragraph[f.bytes] == ' ';
        return f.chars + (wordEnds ? 1 : 0);
    };
    Wrapped out;
    for (size_t at = 0; at < words.size() && out.lines.size() <= kMaxLines;) {
        const LineSpan span = NextLine(words, at, true, fit);
        at = span.next;
        std::string_view line = words.substr(span.begin, span.end - span.begin);
        while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
        if (line.empty()) continue;
        out.lines.emplace_back(line);
        if (out.lines.size() == 1) out.secondAt = span.next;
    }
    return out;
}

bool Fits(const std::vector<std::string>& lines, float size, const TextWidth& width,
          float maxWidth) {
    if (lines.size() > kMaxLines) return false;
    return std::all_of(lines.begin(), lines.end(),
                       [&](const auto& l) { return width(l, size) <= maxWidth; });
}

// Two lines at the smallest size: the first as wrapped, then as many of the words after it as
// fit with an ellipsis (at least one). Words are added one at a time and the first that does
// not fit ends the line, so the work follows what shows, not the length of the cue.
std::vector<std::string> Cut(std::string first, std::string_view rest, float size,
                             const TextWidth& width, float maxWidth) {
    std::string second;
    for (size_t at = 0;;) {
        const std::string_view w = NextWord(rest, at);
        if (w.empty()) break;
        std::string candidate = second.empty() ? std::string(w) : second + ' ' + std::string(w);
        const bool fits = (second.empty() || candidate.size() <= kLongestLine) &&
                          width(candidate + std::string(kEllipsis), size) <= maxWidth;
        if (!fits && !second.empty()) break;
        second = std::move(candidate);
        if (!fits) break;
    }
    std::vector<std::string> lines;
    lines.push_back(std::move(first));
    lines.push_back(second + std::string(kEllipsis));
    return lines;
}

bool Overlaps(float top, float height, const RectF& r) {
    return top < r.y + r.h && top + height > r.y;
}

// The box's top: the lowest place near the bottom or just above a panel that covers no panel;
// else just below one; else the canvas's top edge.
float Top(float height, const std::vector<RectF>& panels, const CueStyle& style) {
    auto free = [&](float top) {
        if (top < style.gap || top + height > kCanvasHeight - style.gap) return false;
        return std::none_of(panels.begin(), panels.end(),
                            [&](const RectF& r) { return Overlaps(top, height, r); });
    };
    std::optional<float> best;
    auto consider = [&](float top) {
        if (free(top) && (!best || top > *best)) best = top;
    };
    consider(kCanvasHeight - style.bottomMargin - height);
    for (const auto& r : panels)
        consider(std::min(r.y - style.gap, kCanvasHeight - style.bottomMargin) - height);
    if (best) return *best;
    for (const auto& r : panels) consider(r.y + r.h + style.gap);
    return best ? *best : style.gap;
}

}  // namespace

std::optional<CueBox> LayOutCue(std::string_view text, const TextWidth& width,
                                const std::vector<RectF>& panels, const CueStyle& style) {
    if (text.find_first_not_of(" \t\n\r") == std::string_view::npos) return std::nullopt;
    const std::string words = Words(text);
    float size = style.fontSize;
    Wrapped wrapped = Wrap(words, size, width, style.maxWidth);
    while (!Fits(wrapped.lines, size, width, style.maxWidth) && size - 2 >= style.minFontSize) {
        size -= 2;
        wrapped = Wrap(words, size, width, style.maxWidth);
    }
    CueBox cue;
    std::vector<std::string> lines = std::move(wrapped.lines);
    if (lines.size() > kMaxLines) {
        lines = Cut(std::move(lines[0]), std::string_view(words).substr(wrapped.secondAt), size,
                    width, style.maxWidth);
        cue.cut = true;
    }
    cue.fontSize = size;
    const float lineHeight = size * style.lineHeight;
    float textWidth = 0;
    for (const auto& l : lines)
        textWidth = std::max(textWidth, std::min(width(l, size), style.maxWidth));
    const float height = lineHeight * static_cast<float>(lines.size()) + 2 * style.padY;
    const float boxWidth = textWidth + 2 * style.padX;
    cue.box = {(kCanvasWidth - boxWidth) / 2, Top(height, panels, style), boxWidth, height};
    for (size_t i = 0; i < lines.size(); ++i) {
        const float w = std::min(width(lines[i], size), style.maxWidth);
        cue.lines.push_back(
            {std::move(lines[i]),
             {(kCanvasWidth - w) / 2, cue.box.y + style.padY + lineHeight * static_cast<float>(i),
              w, lineHeight}});
    }
    return cue;
}

}  // namespace tp::ui
