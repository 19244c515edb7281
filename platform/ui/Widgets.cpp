/*
 * Places widgets on the canvas, turns clicks and edits into events, and registers the widget
 * types. A rectangle is held relative to its parent and resolved by adding the ancestors' offsets.
 * New values are stored before their event or trace goes out, so a listener reads the current
 * state.
 */
#include "platform/ui/Widgets.h"

#include <cstdio>

#include "platform/engine/Engine.h"
#include "platform/engine/EventCodec.h"
#include "platform/engine/FieldCodec.h"

namespace tp::ui {

// Without exactly four numbers (x, y, width, height) the result is the whole canvas.
RectF Rect::local() const {
    RectF r{0, 0, kCanvasWidth, kCanvasHeight};
    if (rect.size() == 4) r = {rect[0], rect[1], rect[2], rect[3]};
    return r;
}

void Image::SetColor(const Color& c) {
    color = c;
    GameObject* go = gameObject();
    if (go != nullptr && go->engine().tracing()) {
        char buf[128];
        // Half red at full alpha gives " 0.500 0.000 0.000 1.000"; the leading space parts it from
        // the path.
        std::snprintf(buf, sizeof buf, " %.3f %.3f %.3f %.3f", c.r, c.g, c.b, c.a);
        go->engine().Trace("color " + go->Path() + buf);
    }
}

// True means onClick was raised; a disabled, detached or inactive button returns false and raises
// nothing.
bool Button::Click() {
    GameObject* go = gameObject();
    if (!interactable || go == nullptr || !go->activeInHierarchy()) return false;
    onClick.Raise();
    return true;
}

void InputField::SetText(const std::string& value) {
    // An unchanged value stops here, so a listener that sets the same text again does not loop.
    if (value == text) return;
    text = value;
    onValueChanged.Raise(text);
}

void InputField::EndEdit() {
    std::string current = text;  // a listener may change the field
    onEndEdit.Raise(current);
}

Text* FindText(GameObject& object) {
    if (!object.activeInHierarchy()) return nullptr;
    if (auto* t = object.GetComponent<Text>()) return t;
    for (const auto& child : object.children()) {
        if (Text* t = FindText(*child)) return t;
    }
    return nullptr;
}

// Recursion resolves the parent first: a parent at (100, 50) and a child rect of {10, 20, 200, 40}
// give {110, 70, 200, 40}. Only the position adds up; the size is the child's own, neither scaled
// nor clipped.
RectF CanvasRect(const GameObject& object) {
    RectF parent{0, 0, kCanvasWidth, kCanvasHeight};
    if (object.parent() != nullptr) parent = CanvasRect(*object.parent());
    const Rect* r = object.GetComponent<Rect>();
    // An object with no usable Rect takes its parent's area, or the canvas at the root, so plain
    // grouping objects do not shift their children.
    if (r == nullptr || r->rect.size() != 4) return parent;
    RectF l = r->local();
    return {parent.x + l.x, parent.y + l.y, l.w, l.h};
}

void RegisterUiTypes(TypeRegistry& registry) {
    registry.Register<Rect, Component>("Rect").Field("rect", &Rect::rect);
    registry.Register<Text, Component>("Text")
        .Field("text", &Text::text)
        .Field("size", &Text::size)
        .Field("color", &Text::color)
        .Field("align", &Text::align)
        .Op("SetText", &Text::SetText);
    registry.Register<Image, Component>("Image").Field("color", &Image::color);
    registry.Register<Button, Component>("Button")
        .Field("interactable", &Button::interactable)
        .Field("onClick", &Button::onClick);
    registry.Register<InputField, Component>("InputField")
        .Field("text", &InputField::text)
        .Field("placeholder", &InputField::placeholder)
        .Field("interactable", &InputField::interactable)
        .Field("onValueChanged", &InputField::onValueChanged)
        .Field("onEndEdit", &InputField::onEndEdit)
        .Op("SetText", &InputField::SetText);
}

}  // namespace tp::ui
