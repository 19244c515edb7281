#pragma once
// Placement on the canvas: every rectangle is in reference pixels of a 1280×720 canvas, and an
// object's placement is relative to its parent's rectangle.

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace tp::ui {

inline constexpr float kCanvasWidth = 1280;
inline constexpr float kCanvasHeight = 720;

struct RectF {
    float x = 0, y = 0, w = 0, h = 0;
    bool Contains(float px, float py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

// Placement relative to the parent's rectangle (the canvas for a root object).
class Rect : public Component {
public:
    std::vector<float> rect;  // x, y, w, h
    RectF local() const;
    // A rectangle outside the sane range (DrawLimits.h), or with a negative size, is reported.
    void Lint(std::vector<std::string>& problems) const override;
};

// The object's rectangle on the canvas, or its parent's when it has no placement of its own.
RectF CanvasRect(const GameObject& object);

}  // namespace tp::ui
