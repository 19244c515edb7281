#pragma once
// A screen the front end draws over the game (the pause screen, an ad's close button): a few
// buttons of its own, driven like the game's widgets by pointer and keyboard.

#include <string>
#include <vector>

#include "platform/ui/HitTest.h"
#include "platform/ui/Widgets.h"

namespace tp::frontend {

class OverlayMenu {
public:
    struct Item {
        std::string id;     // what a press reports
        std::string label;
        ui::RectF rect;     // on the canvas
        bool back = false;  // what Esc or a phone's back key presses
    };

    // Replaces the buttons; hover, press and focus stay on an item with the same id.
    void SetItems(std::vector<Item> items);
    const std::vector<Item>& items() const { return items_; }

    // Pointer in canvas units. Up returns the id of the item pressed and released on, or "".
    void PointerMove(float x, float y);
    void PointerDown(float x, float y);
    std::string PointerUp(float x, float y);
    void PointerCancel() { pressed_ = -1; }
    // A finger has no hover: after its release nothing stays lit.
    void PointerLeave() { hovered_ = -1; }

    // Each item takes the pointer over at least this width and height, centred on it, however
    // small it is drawn (a touch target's least size, in canvas units; 0 for none).
    void SetMinTarget(float size) { minTarget_ = size; }
    // Where the item takes the pointer.
    ui::RectF HitArea(const Item& item) const;

    // Tab order over the items, wrapping.
    void MoveFocus(bool backwards);
    // The focused item's id (Enter or Space), or "" when none is focused.
    std::string Activate() const;
    // The id of the item Esc presses, or "" when there is none.
    std::string Back() const;
    void FocusFirst() { focused_ = items_.empty() ? -1 : 0; }

    int hovered() const { return hovered_; }
    int pressed() const { return pressed_ == hovered_ ? pressed_ : -1; }
    int focused() const { return focused_; }

private:
    int At(float x, float y) const;
    std::vector<Item> items_;
    int hovered_ = -1;
    int pressed_ = -1;
    int focused_ = -1;
    float minTarget_ = 0;
};

}  // namespace tp::frontend
