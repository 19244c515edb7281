#include "platform/ui/Canvas.h"

namespace tp::ui {

RectF Rect::local() const {
    RectF r{0, 0, kCanvasWidth, kCanvasHeight};
    if (rect.size() == 4) r = {rect[0], rect[1], rect[2], rect[3]};
    return r;
}

RectF CanvasRect(const GameObject& object) {
    RectF parent{0, 0, kCanvasWidth, kCanvasHeight};
    if (object.parent() != nullptr) parent = CanvasRect(*object.parent());
    const Rect* r = object.GetComponent<Rect>();
    if (r == nullptr || r->rect.size() != 4) return parent;
    RectF l = r->local();
    return {parent.x + l.x, parent.y + l.y, l.w, l.h};
}

}  // namespace tp::ui
