#pragma once
// Which widget the player can reach: the visible buttons and text fields in drawing order, and
// the one under a point of the canvas.

#include <optional>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/ui/Widgets.h"

namespace tp::ui {

// A button or a text field that takes input now.
struct Interactive {
    GameObject* object = nullptr;
    Button* button = nullptr;     // exactly one of button and field is set
    InputField* field = nullptr;
    RectF rect;                   // on the canvas

    Component* widget() const {
        return button != nullptr ? static_cast<Component*>(button) : static_cast<Component*>(field);
    }
};

// Every active, interactable button and text field with a visible area on the canvas, in drawing
// order: persistent objects first, then the scene, each object before its children. While a
// modal layer is up (ModalBlocker.h), only those within the topmost one.
std::vector<Interactive> VisibleInteractives(const Engine& engine);

// The widget under a canvas point. The topmost object that draws there (an image, a button or
// a text field) takes the point; it goes to the nearest button or text field at or above that
// object, and to nothing when that widget is not interactable, so a panel drawn over a button
// shields it. While a modal layer is up, only the widgets within the topmost one take a point.
// With minTarget > 0 (a touch target's least size in canvas units), a widget drawn smaller
// also takes the points of its grown area (GrownTo) where nothing of its own screen draws over
// them but the panels it sits in; the nearest such widget wins.
std::optional<Interactive> HitTest(const Engine& engine, float x, float y, float minTarget = 0);

// The rectangle grown about its centre to at least size by size.
RectF GrownTo(const RectF& r, float size);

// True when the rectangle has an area that overlaps the canvas.
bool OnCanvas(const RectF& r);

}  // namespace tp::ui
