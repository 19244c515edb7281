#include "platform/ui/CueLayout.h"

#include <algorithm>

namespace tp::ui {
namespace {

constexpr size_t kMaxLines = 2;
constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}

std::vector<std::string> Words(std::string_view s) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && IsSpace(s[i])) ++i;
        size_t j = i;
        while (j < s.size() && !IsSpace(s[j])) ++j;
        if (j > i) words.emplace_back(s.substr(i, j - i));
        i = j;
    }
    return words;
}

// Greedy wrapping; the cue's own line breaks stay breaks. A word wider than the line gets a
// line to itself (and the caller tries a smaller size).
std::vector<std::string> Wrap(std::string_view text, float size, const TextWidth& width,
                              float maxWidth) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string line;
        for (const auto& w : Words(text.substr(start, end - start))) {
            std::string candidate = line.empty() ? w : line + ' ' + w;
            if (!line.empty() && width(candidate, size) > maxWidth) {
                lines.push_back(std::move(line));
                line = w;
            } else {
                line = std::move(candidate);
            }
        }
        if (!line.empty()) lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

bool Fits(const std::vector<std::string>& lines, float size, const TextWidth& width,
          float maxWidth) {
    if (lines.size() > kMaxLines) return false;
    return std::all_of(lines.begin(), lines.end(),
                       [&](const auto& l) { return width(l, size) <= maxWidth; });
}

// Two lines at the smallest size: the first as wrapped, the rest cut to fit with an ellipsis.
std::vector<std::string> Cut(std::vector<std::string> lines, float size, const TextWidth& width,
                             float maxWidth) {
    std::vector<std::string> rest;
    for (size_t i = 1; i < lines.size(); ++i)
        for (auto& w : Words(lines[i])) rest.push_back(std::move(w));
    lines.resize(1);
    while (!rest.empty()) {
        std::string second;
        for (const auto& w : rest) second += (second.empty() ? "" : " ") + w;
        second += kEllipsis;
        if (width(second, size) <= maxWidth || rest.size() == 1) {
            lines.push_back(std::move(second));
            break;
        }
        rest.pop_back();
    }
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
    if (Words(text).empty()) return std::nullopt;
    float size = style.fontSize;
    auto lines = Wrap(text, size, width, style.maxWidth);
    while (!Fits(lines, size, width, style.maxWidth) && size - 2 >= style.minFontSize) {
        size -= 2;
        lines = Wrap(text, size, width, style.maxWidth);
    }
    if (lines.size() > kMaxLines) lines = Cut(std::move(lines), size, width, style.maxWidth);

    CueBox cue;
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
