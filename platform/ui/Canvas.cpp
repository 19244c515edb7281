/*
 * Turns placements relative to a parent into canvas rectangles by adding offsets from the root
 * down, and lets lint report bad placements.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/ui/DrawLimits.h"

namespace tp::ui {

RectF Rect::local() const {
    RectF r{0, 0, kCanvasWidth, kCanvasHeight};
    if (rect.size() == 4) r = {rect[0], rect[1], rect[2], rect[3]};
    return r;
}

void Rect::Lint(std::vector<std::string>& problems) const {
    if (gameObject() == nullptr) return;
    if (!rect.empty() && rect.size() != 4) {
        problems.push_back(gameObject()->Path() + ": the rect needs four numbers: x, y, w, h");
        return;
    }
    const int bound = static_cast<int>(kMaxCanvasCoordinate);
    for (std::size_t i = 0; i < rect.size(); ++i) {
        const bool size = i >= 2;
        // Asks whether the number is in range, rather than out of it, so that NaN fails and is
        // reported too. The first bad number ends the check.
        if (std::fabs(rect[i]) <= kMaxCanvasCoordinate && !(size && rect[i] < 0)) continue;
        problems.push_back(gameObject()->Path() + ": the rect's " + "xywh"[i] + " is " +
                           std::to_string(rect[i]) + ", outside " +
                           (size ? "0" : std::to_string(-bound)) + " to " + std::to_string(bound));
        return;
    }
}

RectF CanvasRect(const GameObject& object) {
    RectF parent{0, 0, kCanvasWidth, kCanvasHeight};
    if (object.parent() != nullptr) parent = CanvasRect(*object.parent());
    const Rect* r = object.GetComponent<Rect>();
    // Only the position adds up: a child at 10, 20 in a parent at 100, 50 lands at 110, 70 with
    // its own size, unclipped.
    if (r == nullptr || r->rect.size() != 4) return parent;
    RectF l = r->local();
    return {parent.x + l.x, parent.y + l.y, l.w, l.h};
}

}  // namespace tp::ui
