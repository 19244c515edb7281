#include "platform/frontend/WidgetPainter.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Widgets.h"

namespace tp::frontend {
namespace {

constexpr Color kButtonBack{0.16f, 0.18f, 0.24f, 0.92f};
constexpr Color kFieldBack{0.97f, 0.97f, 0.96f, 1};
constexpr Color kFieldText{0.10f, 0.10f, 0.12f, 1};
constexpr Color kPlaceholder{0.50f, 0.50f, 0.53f, 1};
constexpr float kFieldPadding = 14;

// The field's own text, styled by a label on the same object when there is one; long text
// scrolls so its end, where the caret is, stays in view.
void PaintFieldText(const ui::InputField& field, const ui::Text* label, const ui::Image* image,
                    const ui::RectF& rect, Painter& paint, const PlayerInput* input, double now) {
    const float size = label != nullptr ? label->size : std::max(12.0f, rect.h * 0.45f);
    // Without a label of its own, the text stands out from the field's colour.
    const Color back = image != nullptr ? image->color : kFieldBack;
    const float lightness = 0.2126f * back.r + 0.7152f * back.g + 0.0722f * back.b;
    const Color ink = label != nullptr ? label->color : lightness < 0.5f ? kWhite : kFieldText;
    const Rgba inkRgba = ToRgba(ink);
    const bool editing = input != nullptr && input->editing() == &field;
    const std::string composing = editing ? input->composing() : std::string();
    const std::string shown = field.text + composing;
    const ui::RectF inner{rect.x + kFieldPadding, rect.y, rect.w - 2 * kFieldPadding, rect.h};
    const ui::RectF px = paint.view().ToPixels(inner);
    paint.PushClip(paint.Pixels(inner));
    const int pixels = paint.FontPixels(size);
    float textRight = px.x;
    if (shown.empty()) {
        if (!editing) paint.Label(field.placeholder, inner, size, kPlaceholder, Align::Left, false);
    } else {
        const int width = paint.measure().Width(shown, pixels);
        const int height = paint.measure().LineHeight(pixels);
        const float x = px.x + std::min(0.0f, px.w - static_cast<float>(width) - 2);
        const float y = px.y + (px.h - static_cast<float>(height)) / 2;
        paint.Line(shown,
                   {static_cast<int>(x), static_cast<int>(px.y), width, static_cast<int>(px.h)},
                   pixels, inkRgba);
        textRight = x + static_cast<float>(width);
        if (!composing.empty()) {
            // Underline the part an input method is still composing.
            const int composed = paint.measure().Width(composing, pixels);
            paint.FillPixels({static_cast<int>(textRight) - composed,
                              static_cast<int>(y) + height - 2, composed, std::max(1, pixels / 16)},
                             inkRgba);
        }
    }
    if (editing && std::fmod(now, 1.0) < 0.6) {
        const int lineH = paint.measure().LineHeight(pixels);
        Rgba caret = inkRgba;
        caret.a = 255;
        paint.FillPixels({static_cast<int>(textRight) + 1,
                          static_cast<int>(px.y + (px.h - static_cast<float>(lineH)) / 2),
                          std::max(2, pixels / 14), lineH},
                         caret);
    }
    paint.PopClip();
}

}  // namespace

void PaintWidgets(const GameObject& object, Painter& paint, const PlayerInput* input, double now) {
    if (!object.activeInHierarchy()) return;
    const ui::RectF rect = ui::CanvasRect(object);
    const auto* image = object.GetComponent<ui::Image>();
    const auto* button = object.GetComponent<ui::Button>();
    const auto* field = object.GetComponent<ui::InputField>();
    const auto* label = object.GetComponent<ui::Text>();
    const Component* widget = button != nullptr ? static_cast<const Component*>(button)
                                                : static_cast<const Component*>(field);
    const WidgetLook look = input != nullptr ? input->LookOf(widget) : WidgetLook{};
    const bool ring = look.focused && input != nullptr && input->focusVisible();

    if (button != nullptr) {
        Color c = image != nullptr ? image->color : kButtonBack;
        if (!button->interactable) {
            c.a *= 0.45f;
        } else if (look.pressed) {
            c = Mix(c, {0, 0, 0, 1}, 0.25f);
        } else if (look.hovered) {
            c = Mix(c, kWhite, 0.18f);
        }
        if (ring) paint.FillRound(Inset(rect, -4), kCorner + 4, kFocusRing);
        paint.FillRound(rect, kCorner, c);
    } else if (field != nullptr) {
        const Color c = image != nullptr ? image->color : kFieldBack;
        const bool editing = input != nullptr && input->editing() == field;
        if (ring || editing) paint.FillRound(Inset(rect, -3), kCorner + 3, kFocusRing);
        paint.FillRound(rect, kCorner,
                        field->interactable ? c : Mix(c, {0.5f, 0.5f, 0.5f, 1}, 0.5f));
    } else if (image != nullptr) {
        paint.Fill(rect, image->color);
    }

    if (field != nullptr) {
        PaintFieldText(*field, label, image, rect, paint, input, now);
    } else if (label != nullptr) {
        Color ink = label->color;
        if (button != nullptr && !button->interactable) ink.a *= 0.5f;
        paint.Label(label->text, rect, label->size, ink, ParseAlign(label->align));
    }

    for (const auto& child : object.children()) PaintWidgets(*child, paint, input, now);
}

}  // namespace tp::frontend
