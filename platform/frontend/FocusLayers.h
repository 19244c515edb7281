#pragma once
// The keyboard focus over the widgets shown, layer by layer: a modal layer that comes up (a
// dialog over the game) takes the focus to a widget of its own, and when it goes the layer
// beneath gets back the focus it had. A text field that appears takes the focus, so the player
// can type at once.

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Handle.h"
#include "platform/ui/Focus.h"

namespace tp::frontend {

class FocusLayers {
public:
    // Follows the widgets as the game shows and hides them, and the modal layers as they come
    // and go; a field that appears takes the focus only when `autoFocus` (no screen of the
    // front end's own is up). True when the modal layers changed.
    bool Refresh(const Engine& engine, bool autoFocus);

    // The widgets that take input now, in drawing order (as of the last Refresh).
    const std::vector<ui::Interactive>& shown() const { return order_; }
    Component* current() const { return focus_.current(order_); }
    ui::Button* button() const { return focus_.button(order_); }
    ui::InputField* field() const { return focus_.field(order_); }
    void Set(Component* widget) { focus_.Set(widget); }
    void Clear() { focus_.Clear(); }
    void Move(bool backwards) { focus_.Move(order_, backwards); }

private:
    bool FollowModalLayers(const Engine& engine);

    ui::Focus focus_;
    std::vector<ui::Interactive> order_;
    Handle<ui::InputField> autoFocused_;
    // The modal layers up, bottom first, each with the focus it took from beneath it.
    struct Layer {
        Handle<GameObject> object;
        Handle<Component> focusBelow;
    };
    std::vector<Layer> layers_;
};

}  // namespace tp::frontend
