#pragma once
// The one thing shared drawing code asks of a backend: how wide a line of text comes out in the
// game's font, and how tall a line is. Sizes are in output pixels; the answers must match what
// the backend then draws for a Text item (a text field scrolls and places its caret by them).

#include <string>

namespace tp::frontend {

class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    // The width of one line of UTF-8 text (no line breaks) at a font size, 0 for empty text.
    virtual int Width(const std::string& text, int pixelSize) = 0;
    // The height of a line at a font size: the caret's height, and the step between lines (a
    // font library may draw a line a pixel taller where a glyph reaches past the descent).
    virtual int LineHeight(int pixelSize) = 0;
};

}  // namespace tp::frontend
