/*
 * Draws the current subtitle of the shown clip as a rounded box with its lines on top. Each call
 * gathers the panels the cue must work around and asks the cache for a layout, which is made anew
 * only when the text, panels or scale differ from the last one.
 */
#include "platform/frontend/SubtitlePainter.h"

#include <algorithm>

#include "platform/frontend/ClipOnScreen.h"
#include "platform/ui/CueLayout.h"
#include "platform/ui/HitTest.h"
#include "platform/video/VideoPlayer.h"

namespace tp::frontend {
namespace {

constexpr Color kBox{0, 0, 0, 0.72f};
constexpr float kBoxCorner = 8;

// Climbs until the parent is the root, so widgets nested at different depths of one panel give the
// same object. A widget that is itself a root is returned as it is.
const GameObject& PanelOf(const GameObject& widget) {
    const GameObject* o = &widget;
    while (o->parent() != nullptr && o->parent()->parent() != nullptr) o = o->parent();
    return *o;
}

bool Same(const std::vector<ui::RectF>& a, const std::vector<ui::RectF>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const ui::RectF& p, const ui::RectF& q) {
                          return p.x == q.x && p.y == q.y && p.w == q.w && p.h == q.h;
                      });
}

}  // namespace

const std::optional<ui::CueBox>& CueCache::Get(const std::string& text,
                                               const std::vector<ui::RectF>& panels, float scale,
                                               const ui::TextWidth& width) {
    // The width function is not compared, so it must give the same results for as long as the
    // scale is the same.
    if (valid_ && scale == scale_ && text == text_ && Same(panels, panels_)) return cue_;
    cue_ = ui::LayOutCue(text, width, panels);
    text_ = text;
    panels_ = panels;
    scale_ = scale;
    valid_ = true;
    ++layouts_;
    return cue_;
}

std::vector<ui::RectF> ShownPanelRects(const Engine& engine) {
    std::vector<const GameObject*> panels;
    for (const auto& w : ui::VisibleInteractives(engine)) {
        const GameObject* panel = &PanelOf(*w.object);
        // Two buttons of one panel add it once; the order is that of first sight, which keeps the
        // list comparable between frames.
        if (std::find(panels.begin(), panels.end(), panel) == panels.end()) panels.push_back(panel);
    }
    std::vector<ui::RectF> rects;
    for (const auto* p : panels) rects.push_back(ui::CanvasRect(*p));
    return rects;
}

void PaintSubtitles(const Engine& engine, Painter& paint, CueCache& cache) {
    const video::VideoPlayer* clip = ShownClip(engine);
    if (clip == nullptr) return;
    const std::string text = clip->subtitleNow();
    if (text.empty()) return;
    // Widths come from the backend's own font, in canvas units.
    const float scale = std::max(paint.view().scale(), 1e-3f);
    // Measures in output pixels and converts back: at scale 2, a run 80 pixels wide counts as 40
    // canvas units. The floor on scale keeps the division from meeting zero.
    auto width = [&](std::string_view s, float size) {
        return static_cast<float>(paint.measure().Width(std::string(s), paint.FontPixels(size))) /
               scale;
    };
    const auto& cue = cache.Get(text, ShownPanelRects(engine), scale, width);
    if (!cue) return;
    paint.FillRound(cue->box, kBoxCorner, kBox);
    for (const auto& line : cue->lines)
        paint.Label(line.text, line.rect, cue->fontSize, kWhite, Align::Center, false);
}

}  // namespace tp::frontend
