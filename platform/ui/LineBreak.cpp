#include "platform/ui/LineBreak.h"

#include <algorithm>

namespace tp::ui {
namespace {

bool IsBreakable(char c, bool wrap) {
    if (!wrap) return c == '\n';
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Continuation bytes a lead byte announces (0 for a byte that starts no sequence).
std::size_t Continuations(unsigned char lead) {
    if (lead >= 0xFC) return (lead & 0xFE) == 0xFC ? 5 : 0;
    if (lead >= 0xF8) return (lead & 0xFC) == 0xF8 ? 4 : 0;
    if (lead >= 0xF0) return (lead & 0xF8) == 0xF0 ? 3 : 0;
    if (lead >= 0xE0) return (lead & 0xF0) == 0xE0 ? 2 : 0;
    if (lead >= 0xC0) return (lead & 0xE0) == 0xC0 ? 1 : 0;
    return 0;
}

}  // namespace

std::size_t CharBytes(std::string_view text, std::size_t at) {
    std::size_t n = 1;
    for (std::size_t left = Continuations(static_cast<unsigned char>(text[at]));
         left > 0 && at + n < text.size(); --left, ++n) {
        if ((static_cast<unsigned char>(text[at + n]) & 0xC0) != 0x80) break;
    }
    return n;
}

bool IsByteOrderMark(std::string_view text, std::size_t at) {
    const std::string_view c = text.substr(at, 3);
    return c == "\xEF\xBB\xBF" || c == "\xEF\xBF\xBE";
}

LineSpan NextLine(std::string_view text, std::size_t at, bool wrap, const FitCount& fit) {
    LineSpan line{at, text.size(), text.size()};
    std::size_t most = 0;
    if (wrap) most = std::max<std::size_t>(1, fit(text.substr(at)));
    std::size_t chars = 0;
    std::size_t afterSpace = 0;  // past the last breakable character, 0 for none yet
    std::size_t i = at;
    while (i < text.size()) {
        const char c = text[i];
        const std::size_t bytes = CharBytes(text, i);
        const bool bom = IsByteOrderMark(text, i);
        i += bytes;
        if (bom) continue;
        ++chars;
        if (IsBreakable(c, wrap)) {
            afterSpace = i;
            if (c == '\n' || c == '\r') return {at, i - 1, i};
        }
        if (chars == most) break;
    }
    // The line ends after its last space unless the text ended first.
    if (afterSpace != 0 && i < text.size()) i = afterSpace;
    line.end = line.next = i;
    return line;
}

std::vector<LineSpan> BreakLines(std::string_view text, bool wrap, const FitCount& fit,
                                 std::size_t maxLines) {
    std::vector<LineSpan> lines;
    for (std::size_t at = 0; at < text.size() && lines.size() < maxLines;) {
        lines.push_back(NextLine(text, at, wrap, fit));
        at = lines.back().next;
    }
    return lines;
}

Fitted FitByWidth(std::string_view rest, float maxWidth,
                  const std::function<float(std::string_view)>& width, std::size_t maxBytes) {
    // Character boundaries are found as the search reaches them: ends[k] is the byte past the
    // k-th character.
    std::vector<std::size_t> ends{0};
    const std::size_t limit = std::min(rest.size(), maxBytes);
    auto reach = [&](std::size_t k) {
        while (ends.size() <= k && ends.back() < limit) {
            std::size_t at = ends.back();
            while (at < limit && IsByteOrderMark(rest, at)) at += 3;
            if (at >= limit) break;
            const std::size_t next = at + CharBytes(rest, at);
            if (next > limit) break;
            ends.push_back(next);
        }
        return k < ends.size();
    };
    auto fits = [&](std::size_t k) { return width(rest.substr(0, ends[k])) <= maxWidth; };
    // Doubling finds a start that does not fit, then halving the last step finds the longest
    // that does.
    std::size_t good = 0, step = 1;
    while (reach(good + step) && fits(good + step)) {
        good += step;
        step *= 2;
    }
    std::size_t bad = std::min(good + step, ends.size());
    while (bad - good > 1) {
        const std::size_t mid = good + (bad - good) / 2;
        if (fits(mid))
            good = mid;
        else
            bad = mid;
    }
    return {good, ends[good]};
}

}  // namespace tp::ui
