/*
 * Keeps one handle to the focused widget and looks it up afresh in the list each caller passes. A
 * widget missing from that list therefore reads as unfocused, though the handle still holds it.
 */
#include "platform/ui/Focus.h"

namespace tp::ui {

int Focus::IndexIn(const std::vector<Interactive>& order) const {
    Component* c = focused_.get();
    if (c == nullptr) return -1;
    for (size_t i = 0; i < order.size(); ++i)
        if (order[i].widget() == c) return static_cast<int>(i);
    return -1;
}

void Focus::Move(const std::vector<Interactive>& order, bool backwards) {
    if (order.empty()) {
        focused_.reset();
        return;
    }
    const int n = static_cast<int>(order.size());
    int i = IndexIn(order);
    if (i < 0) {
        i = backwards ? n - 1 : 0;
    } else {
        // Adding n keeps the remainder from going negative: with three widgets, back from 0 is (0
        // + 2) % 3 = 2.
        i = backwards ? (i + n - 1) % n : (i + 1) % n;
    }
    Set(order[static_cast<size_t>(i)].widget());
}

Component* Focus::current(const std::vector<Interactive>& order) const {
    int i = IndexIn(order);
    return i < 0 ? nullptr : order[static_cast<size_t>(i)].widget();
}

Button* Focus::button(const std::vector<Interactive>& order) const {
    int i = IndexIn(order);
    return i < 0 ? nullptr : order[static_cast<size_t>(i)].button;
}

InputField* Focus::field(const std::vector<Interactive>& order) const {
    int i = IndexIn(order);
    return i < 0 ? nullptr : order[static_cast<size_t>(i)].field;
}

Button* NthButton(const std::vector<Interactive>& order, int n) {
    if (n < 1) return nullptr;
    for (const auto& w : order) {
        // Text fields share the list but don't use up a number: in field, button, button, n = 2 is
        // the last.
        if (w.button == nullptr) continue;
        if (--n == 0) return w.button;
    }
    return nullptr;
}

}  // namespace tp::ui
