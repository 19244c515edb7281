#pragma once
// The subtitles of the clip on screen, drawn from the shared cue layout: a dark box of at most
// two centred lines, above the answer panel while one is shown.

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/frontend/Painter.h"

namespace tp::frontend {

// The rectangles of the shown answer panels on the canvas: for each visible button or field,
// its outermost ancestor below the scene's root, each once.
std::vector<ui::RectF> ShownPanelRects(const Engine& engine);

void PaintSubtitles(const Engine& engine, Painter& paint);

}  // namespace tp::frontend
