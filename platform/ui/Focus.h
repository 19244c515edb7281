#pragma once
// Keyboard focus over the visible interactable widgets: Tab and Shift+Tab move it in drawing
// order, wrapping; the number keys reach the n-th visible button.

#include <vector>

#include "platform/engine/Handle.h"
#include "platform/ui/HitTest.h"

namespace tp::ui {

class Focus {
public:
    // Moves to the next widget (the previous one when backwards), wrapping around. From no
    // focus, or a focus that is no longer among them, it goes to the first (the last).
    void Move(const std::vector<Interactive>& order, bool backwards = false);
    void Set(Component* widget) { focused_ = Handle<Component>(widget); }
    void Clear() { focused_.reset(); }
    // The widget last focused, whether or not it can take input now.
    Component* held() const { return focused_.get(); }

    // The focused widget, or null when there is none or it can no longer take input.
    Component* current(const std::vector<Interactive>& order) const;
    Button* button(const std::vector<Interactive>& order) const;
    InputField* field(const std::vector<Interactive>& order) const;

private:
    int IndexIn(const std::vector<Interactive>& order) const;
    Handle<Component> focused_;
};

// The n-th visible button, counting from 1 in drawing order; null when there are fewer.
Button* NthButton(const std::vector<Interactive>& order, int n);

}  // namespace tp::ui
