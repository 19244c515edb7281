/*
 * Turns raw pointer positions into hover, press and click. Moves, presses and releases all go
 * through Hit, which refreshes hovered_; a press copies that into pressed_, and a release compares
 * it with the widget then under the pointer.
 */
#include "platform/frontend/PointerInput.h"

namespace tp::frontend {

bool PointerInput::SetTouch(bool touch) {
    if (touch == touch_) return false;
    touch_ = touch;
    if (touch) hovered_.reset();
    return true;
}

bool PointerInput::SetMinTarget(float canvasUnits) {
    if (canvasUnits == minTarget_) return false;
    minTarget_ = canvasUnits;
    return true;
}

std::optional<ui::Interactive> PointerInput::Hit(const Engine& engine, float x, float y,
                                                 bool inCanvas) {
    auto hit = inCanvas ? ui::HitTest(engine, x, y, MinTarget()) : std::nullopt;
    hovered_ = Handle<Component>(hit ? hit->widget() : nullptr);
    return hit;
}

void PointerInput::Move(const Engine& engine, float x, float y, bool inCanvas) {
    Hit(engine, x, y, inCanvas);
}

void PointerInput::Down(const Engine& engine, float x, float y, bool inCanvas) {
    down_ = true;
    Hit(engine, x, y, inCanvas);
    pressed_ = hovered_;
}

PointerInput::Release PointerInput::Up(const Engine& engine, float x, float y, bool inCanvas) {
    // Read before the reset below, since the comparison with the release's hit still needs it.
    Component* pressed = pressed_.get();
    const bool wasDown = down_;
    down_ = false;
    pressed_.reset();
    auto hit = Hit(engine, x, y, inCanvas);
    if (!wasDown) return {};
    // Dragging off a widget onto empty canvas is neither a click nor onNothing; that needs a press
    // without a widget too.
    if (!hit || hit->widget() != pressed) return {std::nullopt, pressed == nullptr && !hit};
    return {hit, false};
}

}  // namespace tp::frontend
