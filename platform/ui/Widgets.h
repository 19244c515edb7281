#pragma once
// The widget model: labels, buttons, text fields, images and their placement on the canvas.
// Drawing and input belong to a front end; this is what they draw and drive.

#include <string>
#include <vector>

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace tp::ui {

// The canvas every placement refers to, in reference pixels.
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
};

class Text : public Component {
public:
    std::string text;
    float size = 32;          // reference pixels
    Color color{1, 1, 1, 1};
    std::string align = "center";  // left, center or right
    void SetText(const std::string& value) { text = value; }
};

class Image : public Component {
public:
    Color color{1, 1, 1, 1};
    void SetColor(const Color& c);
};

class Button : public Component {
public:
    bool interactable = true;
    Event<> onClick;
    // A press and release on the button: raises onClick when the button can take it.
    bool Click();
};

class InputField : public Component {
public:
    std::string text;
    std::string placeholder;
    bool interactable = true;
    Event<std::string> onValueChanged;
    Event<std::string> onEndEdit;

    // Replaces the text, raising value-changed when it differs.
    void SetText(const std::string& value);
    // Ends editing, raising end-edit with the current text.
    void EndEdit();
};

// The first active Text on the object or beneath it, the object itself first.
Text* FindText(GameObject& object);

// The object's rectangle on the canvas, or the whole canvas when it has no placement.
RectF CanvasRect(const GameObject& object);

void RegisterUiTypes(TypeRegistry& registry);

}  // namespace tp::ui
