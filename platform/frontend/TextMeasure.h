#pragma once
// What shared drawing code asks of a backend's font: how wide a line of text comes out, how
// tall a line is, and how far apart lines sit. Sizes are in output pixels; the answers must
// match what the backend then draws for a Text item (lines are broken and placed by them, and
// a text field scrolls and places its caret by them).

#include <cstddef>
#include <string>

namespace tp::frontend {

class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    // The width of one line of UTF-8 text (no line breaks) at a font size, 0 for empty text.
    virtual int Width(const std::string& text, int pixelSize) = 0;
    // The height of a line at a font size: the caret's height.
    virtual int LineHeight(int pixelSize) = 0;

    // The step from one line's top to the next's; the line height unless the font says
    // otherwise.
    virtual int LineStep(int pixelSize) { return LineHeight(pixelSize); }
    // How tall the text draws as one line: the line height, or more where a font library draws
    // a glyph past the font's ascent or descent.
    virtual int Height(const std::string& /*text*/, int pixelSize) { return LineHeight(pixelSize); }
    // How many characters from the start of text (see ui/LineBreak.h) fit in maxWidth pixels;
    // by default the longest start that Width finds no wider.
    virtual std::size_t Fit(const std::string& text, int maxWidth, int pixelSize);
};

}  // namespace tp::frontend
