#pragma once
// The subtitles of the clip on screen, drawn from the shared cue layout: a dark box of at most
// two centred lines, above the answer panel while one is shown.

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/frontend/Painter.h"
#include "platform/ui/CueLayout.h"

namespace tp::frontend {

// The rectangles of the shown answer panels on the canvas: for each visible button or field,
// its outermost ancestor below the scene's root, each once.
std::vector<ui::RectF> ShownPanelRects(const Engine& engine);

// The last cue laid out, kept while its text, the shown panels and the output's scale stay the
// same: a cue is laid out once, not in every frame it shows.
class CueCache {
public:
    const std::optional<ui::CueBox>& Get(const std::string& text,
                                         const std::vector<ui::RectF>& panels, float scale,
                                         const ui::TextWidth& width);
    int layouts() const { return layouts_; }  // how many times a cue was laid out

private:
    bool valid_ = false;
    std::string text_;
    std::vector<ui::RectF> panels_;
    float scale_ = 0;
    std::optional<ui::CueBox> cue_;
    int layouts_ = 0;
};

void PaintSubtitles(const Engine& engine, Painter& paint, CueCache& cache);

}  // namespace tp::frontend
