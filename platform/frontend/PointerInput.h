#pragma once
// The pointer over the game's widgets: what it hovers, the widget a press went down on, and a
// click only when the release comes up on that same widget. While touch is in use nothing is
// hovered, and every widget's hit area grows to at least the touch target's size.

#include <optional>

#include "platform/engine/Engine.h"
#include "platform/engine/Handle.h"
#include "platform/ui/HitTest.h"

namespace tp::frontend {

class PointerInput {
public:
    // Touch in use; true when that changed.
    bool SetTouch(bool touch);
    bool touch() const { return touch_; }
    // A touch target's least width and height in canvas units; true when that changed.
    bool SetMinTarget(float canvasUnits);
    // The least size of a hit area now: the touch target's while touch is in use, else none.
    float MinTarget() const { return touch_ ? minTarget_ : 0; }

    // Pointer positions are on the canvas; a pointer outside it passes inCanvas false.
    void Move(const Engine& engine, float x, float y, bool inCanvas);
    void Down(const Engine& engine, float x, float y, bool inCanvas);
    struct Release {
        std::optional<ui::Interactive> clicked;  // the widget pressed and released on
        bool onNothing = false;                  // a press that began and ended on no widget
    };
    Release Up(const Engine& engine, float x, float y, bool inCanvas);

    // Nothing hovered (a finger lifted, a screen over the game).
    void Leave() { hovered_.reset(); }
    // Nothing hovered or pressed: the widgets under the pointer are no longer the same.
    void Forget() {
        hovered_.reset();
        pressed_.reset();
    }
    // A press let go without a click (the window lost the focus).
    void Cancel() {
        pressed_.reset();
        down_ = false;
    }

    bool hovered(const Component* widget) const { return hovered_.get() == widget && !touch_; }
    bool pressed(const Component* widget) const {
        return hovered_.get() == widget && pressed_.get() == widget;
    }

private:
    std::optional<ui::Interactive> Hit(const Engine& engine, float x, float y, bool inCanvas);

    Handle<Component> hovered_;
    Handle<Component> pressed_;
    bool down_ = false;
    bool touch_ = false;
    float minTarget_ = 0;
};

}  // namespace tp::frontend
