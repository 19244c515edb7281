/*
 * Tracks which button of an overlay is hovered, pressed and focused, as indices into the item list
 * with -1 for none. Pointer calls find an item through At, and a press counts when down and up
 * land on the same one. Replacing the items remaps the three indices by id.
 */
#include "platform/frontend/OverlayMenu.h"

namespace tp::frontend {

void OverlayMenu::SetItems(std::vector<Item> items) {
    auto keep = [&](int index) {
        if (index < 0 || index >= static_cast<int>(items_.size())) return -1;
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].id == items_[static_cast<size_t>(index)].id) return static_cast<int>(i);
        return -1;
    };
    // Must run before the move below, because keep compares the old list with the new. If the
    // focused item moves from index 0 to 2, focused_ becomes 2; if its id is gone, it becomes -1.
    int hovered = keep(hovered_), pressed = keep(pressed_), focused = keep(focused_);
    items_ = std::move(items);
    hovered_ = hovered;
    pressed_ = pressed;
    focused_ = focused;
}

ui::RectF OverlayMenu::HitArea(const Item& item) const {
    return ui::GrownTo(item.rect, minTarget_);
}

int OverlayMenu::At(float x, float y) const {
    // A drawn item first, then the grown areas around the items.
    for (size_t i = items_.size(); i-- > 0;)
        if (items_[i].rect.Contains(x, y)) return static_cast<int>(i);
    // Runs backwards because later items are painted over earlier ones, so the topmost wins where
    // grown areas overlap.
    for (size_t i = items_.size(); i-- > 0;)
        if (HitArea(items_[i]).Contains(x, y)) return static_cast<int>(i);
    return -1;
}

void OverlayMenu::PointerMove(float x, float y) { hovered_ = At(x, y); }

void OverlayMenu::PointerDown(float x, float y) {
    hovered_ = At(x, y);
    pressed_ = hovered_;
}

std::string OverlayMenu::PointerUp(float x, float y) {
    hovered_ = At(x, y);
    int pressed = pressed_;
    // Cleared whatever the outcome, so a release off the button does not leave it armed.
    pressed_ = -1;
    if (pressed < 0 || pressed != hovered_) return {};
    return items_[static_cast<size_t>(pressed)].id;
}

void OverlayMenu::MoveFocus(bool backwards) {
    const int n = static_cast<int>(items_.size());
    if (n == 0) {
        focused_ = -1;
    } else if (focused_ < 0 || focused_ >= n) {
        focused_ = backwards ? n - 1 : 0;
    } else {
        // Adding n keeps the remainder from going negative: with 3 items, going back from 0 gives
        // (0 + 3 - 1) % 3 = 2.
        focused_ = backwards ? (focused_ + n - 1) % n : (focused_ + 1) % n;
    }
}

std::string OverlayMenu::Activate() const {
    if (focused_ < 0 || focused_ >= static_cast<int>(items_.size())) return {};
    return items_[static_cast<size_t>(focused_)].id;
}

std::string OverlayMenu::Back() const {
    for (const auto& item : items_)
        if (item.back) return item.id;
    return {};
}

}  // namespace tp::frontend
