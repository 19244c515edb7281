#pragma once
// Where a subtitle goes on the canvas: at most two centred lines in a dark box near the bottom,
// lifted above the answer panels while they are shown, and never over one while the canvas has
// room. Pure arithmetic over a text measure, so every front end draws the same box.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Canvas.h"

namespace tp::ui {

// The width of a run of UTF-8 text at a font size, in canvas units.
using TextWidth = std::function<float(std::string_view utf8, float size)>;

struct CueLine {
    std::string text;
    RectF rect;  // the line's own box, centred on the canvas
};

struct CueBox {
    RectF box;  // the dark box behind the lines
    float fontSize = 0;
    std::vector<CueLine> lines;  // one or two
    bool cut = false;            // the text did not fit: its end is left out, for an ellipsis
};

struct CueStyle {
    float fontSize = 34;  // shrinks down to minFontSize before lines are cut
    float minFontSize = 24;
    float lineHeight = 1.3f;  // times the font size
    float maxWidth = 1040;    // of the text, inside the box
    float padX = 18, padY = 8;
    float bottomMargin = 40;  // from the canvas's bottom edge
    float gap = 14;           // between the box and the panel, and from the canvas edges
};

// Nothing for empty text. Words wrap into at most two lines; a text that still does not fit
// at the smallest size ends its second line with an ellipsis. The work grows with what shows,
// not with the length of the text past it.
std::optional<CueBox> LayOutCue(std::string_view text, const TextWidth& width,
                                const std::vector<RectF>& panels, const CueStyle& style = {});

}  // namespace tp::ui
