#pragma once
// Drawn text laid out in lines, once for every backend: the lines broken by the shared breaker
// (ui/LineBreak.h) with the backend's own text measure, each placed in a block the way the
// block's alignment says. A Text draw item is then one line (see DrawList.h).

#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/frontend/DrawList.h"
#include "platform/frontend/TextMeasure.h"

namespace tp::frontend {

struct TextLine {
    std::string text;  // may end in the spaces it broke after; empty for an empty line
    int x = 0;         // from the block's left edge, pixels
    int width = 0;     // as the measure has it
};

// The lines of a text, top to bottom, a step apart. The block is wrapWidth wide when wrapping
// (narrower for one left-aligned line that needs less), else as wide as its widest line; it is
// as tall as its first line draws plus a step for each further line. A line sits in the block
// at its left edge, centred (each half width rounded down) or at its right edge.
struct TextBlock {
    std::vector<TextLine> lines;  // none when nothing would show
    int width = 0;
    int height = 0;
    int step = 0;
};

// Only a bounded part of a long text is laid out (ui/DrawLimits.h), within a picture of at most
// kMaxTextSurfacePixels, by every backend alike. wrapWidth <= 0 breaks only at '\n'.
TextBlock LayOutText(std::string_view text, int pixelSize, int wrapWidth, Align align,
                     TextMeasure& measure);

// Laid-out texts kept while they are drawn: a label is laid out once, not in every frame it
// shows. A layout unused for some frames is dropped.
class TextLayouts {
public:
    explicit TextLayouts(TextMeasure& measure) : measure_(measure) {}

    const TextBlock& Get(const std::string& text, int pixelSize, int wrapWidth, Align align);
    // Called once a frame.
    void EndFrame();
    int layouts() const { return layouts_; }  // how many texts were laid out

private:
    using Key = std::tuple<std::string, int, int, Align>;
    struct Entry {
        TextBlock block;
        long lastUsed = 0;
    };
    TextMeasure& measure_;
    std::map<Key, Entry> kept_;
    long frame_ = 0;
    int layouts_ = 0;
};

}  // namespace tp::frontend
