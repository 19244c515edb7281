/*
 * Cuts text and clamps numbers to the drawing bounds.
 */
#include "platform/ui/DrawLimits.h"

#include <algorithm>
#include <cmath>

namespace tp::ui {

std::string_view Utf8Prefix(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    // The text is longer than maxBytes here, so text[end] exists. Cutting a two-byte character at
    // 1 steps back to 0 and returns nothing.
    std::size_t end = maxBytes;
    // Step back over continuation bytes to the start of the character that was cut.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

std::string_view DrawnText(std::string_view text) {
    text = Utf8Prefix(text, kMaxDrawnTextBytes);
    int lines = 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && ++lines > kMaxDrawnTextLines) return text.substr(0, i);
    }
    return text;
}

int PixelInt(float value) {
    // NaN would pass through the clamp, and converting it to int is undefined.
    if (std::isnan(value)) return 0;
    return static_cast<int>(std::clamp(value, -kMaxPixelCoordinate, kMaxPixelCoordinate));
}

}  // namespace tp::ui
