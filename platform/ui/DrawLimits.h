#pragma once
// The bounds within which content is drawn, shared by every front end and by lint: a text or
// rectangle beyond them is a content mistake, so lint reports it and drawing stays bounded
// (the renderer clamps rather than taking seconds and gigabytes, or overflowing an int).

#include <cstddef>
#include <string_view>

namespace tp::ui {

// A text field holds at most this many bytes of UTF-8, typed or pasted.
inline constexpr std::size_t kMaxFieldTextBytes = 256;

// Of a label's text, at most this many bytes and lines are drawn.
inline constexpr std::size_t kMaxDrawnTextBytes = 4096;
inline constexpr int kMaxDrawnTextLines = 64;
// A drawn text's picture holds at most this many pixels (two 4K screens' worth).
inline constexpr long kMaxTextSurfacePixels = 2L * 3840 * 2160;
// Text is drawn at most this many pixels high.
inline constexpr int kMaxTextPixelSize = 512;

// Rectangles lie within this many canvas units of the origin, in place and in size; pixel
// positions are clamped to the pixel bound before they become ints.
inline constexpr float kMaxCanvasCoordinate = 100000;
inline constexpr float kMaxPixelCoordinate = 1 << 24;

// The longest start of text within maxBytes that ends on a UTF-8 character boundary.
std::string_view Utf8Prefix(std::string_view text, std::size_t maxBytes);

// The part of a label's text that is drawn: within kMaxDrawnTextBytes and kMaxDrawnTextLines.
std::string_view DrawnText(std::string_view text);

// A pixel position or size as an int: clamped to kMaxPixelCoordinate, NaN as 0.
int PixelInt(float value);

}  // namespace tp::ui
