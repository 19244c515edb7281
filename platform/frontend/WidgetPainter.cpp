/*
 * Walks a widget tree depth first, painting each active object's background, then its text, then
 * its children on top. PaintWidgets picks one background per object, with a button ahead of a text
 * field and a field ahead of a plain image, and colours it from the look that PlayerInput reports.
 * Field contents go through PaintFieldText, which works in output pixels so that caret, selection
 * and underline line up with the measured text. Nothing is kept between calls: the shake and the
 * blink are worked out from `now`.
 */
#include "platform/frontend/WidgetPainter.h"

#include <algorithm>
#include <cmath>

#include "platform/frontend/TextEdit.h"
#include "platform/ui/DrawLimits.h"
#include "platform/ui/Widgets.h"

namespace tp::frontend {
namespace {

constexpr Color kButtonBack{0.16f, 0.18f, 0.24f, 0.92f};
constexpr Color kFieldBack{0.97f, 0.97f, 0.96f, 1};
constexpr Color kFieldText{0.10f, 0.10f, 0.12f, 1};
constexpr Color kPlaceholder{0.50f, 0.50f, 0.53f, 1};
constexpr float kFieldPadding = 14;
constexpr Rgba kSelection{90, 150, 255, 110};
constexpr Color kRefused{0.93f, 0.30f, 0.25f, 1};
constexpr double kRefusedSeconds = 0.45;

// A field that turned down an answer shakes sideways for a moment, fading out.
float ShakeOffset(double refusedAt, double now) {
    // A negative refusedAt means no refusal. The swing is seven cycles a second, up to 9 canvas
    // units, shrinking linearly: at 0.225 s the limit is 4.5.
    const double t = now - refusedAt;
    if (refusedAt < 0 || t < 0 || t >= kRefusedSeconds) return 0;
    return static_cast<float>(std::sin(t * 2 * 3.14159265358979 * 7) * 9 *
                              (1 - t / kRefusedSeconds));
}

// The field's own text, styled by a label on the same object when there is one; long text
// scrolls so its end, where the caret is, stays in view.
void PaintFieldText(const ui::InputField& field, const ui::Text* label, const ui::Image* image,
                    const ui::RectF& rect, Painter& paint, const PlayerInput* input, double now) {
    // Without a label the size follows the field's height: 40 units high gives 18, and 20 gives 9,
    // raised to 12.
    const float size = label != nullptr ? label->size : std::max(12.0f, rect.h * 0.45f);
    // Without a label of its own, the text stands out from the field's colour.
    const Color back = image != nullptr ? image->color : kFieldBack;
    // Weighted brightness, green counting most: a pure green field (0.72) gets dark text, a pure
    // blue one (0.07) white.
    const float lightness = 0.2126f * back.r + 0.7152f * back.g + 0.0722f * back.b;
    const Color ink = label != nullptr ? label->color : lightness < 0.5f ? kWhite : kFieldText;
    const Rgba inkRgba = ToRgba(ink);
    const bool editing = input != nullptr && input->editing() == &field;
    const std::string composing = editing ? input->composing() : std::string();
    // The caret and selection where the player left them; composing text sits at the caret.
    EditState edit = EditAtEnd(field.text);
    // The player's caret holds for this exact text. If the field's text has changed, its offsets
    // could point past the end, where substr throws, so the caret stays at the end.
    if (editing && input->edit().text == field.text) edit = input->edit();
    // With "ab|cd" and "x" being composed, before is "abx" and shown is "abxcd".
    const std::string before = field.text.substr(0, edit.caret) + composing;
    const std::string shown = before + field.text.substr(edit.caret);
    const ui::RectF inner{rect.x + kFieldPadding, rect.y, rect.w - 2 * kFieldPadding, rect.h};
    const ui::RectF px = paint.view().ToPixels(inner);
    paint.PushClip(paint.Pixels(inner));
    const int pixels = paint.FontPixels(size);
    const int height = paint.measure().LineHeight(pixels);
    const float y = px.y + (px.h - static_cast<float>(height)) / 2;
    // Measured with the composing text included. In a field 200 pixels wide, an offset of 250
    // shifts the text by 200 - 250 - 2 = -52, putting the caret just inside the right edge; a
    // shorter text is not shifted.
    const int caretOffset = paint.measure().Width(before, pixels);
    // Long text scrolls so the caret stays in view.
    const float x = px.x + std::min(0.0f, px.w - static_cast<float>(caretOffset) - 2);
    if (shown.empty()) {
        if (!editing) paint.Label(field.placeholder, inner, size, kPlaceholder, Align::Left, false);
    } else {
        // Filled before the text is drawn, so the glyphs stay on top of the tint. Both edges are
        // widths measured from the start of the text.
        if (editing && edit.hasSelection()) {
            const int from =
                paint.measure().Width(field.text.substr(0, edit.selectionStart()), pixels);
            const int to = paint.measure().Width(field.text.substr(0, edit.selectionEnd()), pixels);
            paint.FillPixels({ui::PixelInt(x) + from, ui::PixelInt(y), to - from, height},
                             kSelection);
        }
        const int width = paint.measure().Width(shown, pixels);
        paint.Line(shown,
                   {ui::PixelInt(x), ui::PixelInt(px.y), width, ui::PixelInt(px.h)},
                   pixels, inkRgba);
        if (!composing.empty()) {
            // Underline the part an input method is still composing.
            const int composed = paint.measure().Width(composing, pixels);
            // The composing text ends at the caret, so its underline starts one composed width
            // before: offset 120 and width 30 give 90.
            paint.FillPixels({ui::PixelInt(x) + caretOffset - composed,
                              ui::PixelInt(y) + height - 2, composed, std::max(1, pixels / 16)},
                             inkRgba);
        }
    }
    // Shown for the first 0.6 of each second of `now`.
    if (editing && std::fmod(now, 1.0) < 0.6) {
        Rgba caret = inkRgba;
        caret.a = 255;
        paint.FillPixels({ui::PixelInt(x) + caretOffset + 1, ui::PixelInt(y),
                          std::max(2, pixels / 14), height},
                         caret);
    }
    // Balances the PushClip above; a return added between them would leave later widgets clipped
    // to this field.
    paint.PopClip();
}

}  // namespace

void PaintWidgets(const GameObject& object, Painter& paint, const PlayerInput* input, double now) {
    if (!object.activeInHierarchy()) return;
    ui::RectF rect = ui::CanvasRect(object);
    const auto* image = object.GetComponent<ui::Image>();
    const auto* button = object.GetComponent<ui::Button>();
    const auto* field = object.GetComponent<ui::InputField>();
    const auto* label = object.GetComponent<ui::Text>();
    // The look is asked for by component, the button first when an object has both; it is null for
    // plain images and labels.
    const Component* widget = button != nullptr ? static_cast<const Component*>(button)
                                                : static_cast<const Component*>(field);
    const WidgetLook look = input != nullptr ? input->LookOf(widget) : WidgetLook{};
    const bool ring = look.focused && input != nullptr && input->focusVisible();

    if (button != nullptr) {
        Color c = image != nullptr ? image->color : kButtonBack;
        // Being disabled outranks press and hover, so such a button shows neither.
        if (!button->interactable) {
            c.a *= 0.45f;
        } else if (look.pressed) {
            c = Mix(c, {0, 0, 0, 1}, 0.25f);
        } else if (look.hovered) {
            c = Hovered(c);
        }
        // The negative inset grows the rectangle by 4 on each side, and the corner grows to match.
        // Painted before the button, it shows as a rim around it.
        if (ring) paint.FillRound(Inset(rect, -4), kCorner + 4, kFocusRing);
        paint.FillRound(rect, kCorner, c);
    } else if (field != nullptr) {
        const Color c = image != nullptr ? image->color : kFieldBack;
        const bool editing = input != nullptr && input->editing() == field;
        const float shake = ShakeOffset(look.refusedAt, now);
        // Moves the local copy, so the outline, the background and the text below shake together.
        // Children work out their own rectangles and stay put.
        rect.x += shake;
        if (shake != 0) {
            paint.FillRound(Inset(rect, -3), kCorner + 3, kRefused);
        } else if (ring || editing) {
            paint.FillRound(Inset(rect, -3), kCorner + 3, kFocusRing);
        }
        paint.FillRound(rect, kCorner,
                        field->interactable ? c : Mix(c, {0.5f, 0.5f, 0.5f, 1}, 0.5f));
    } else if (image != nullptr) {
        paint.Fill(rect, image->color);
    }

    // A label on a field lends its size and colour to the field's text; its own text is not drawn.
    if (field != nullptr) {
        PaintFieldText(*field, label, image, rect, paint, input, now);
    } else if (label != nullptr) {
        Color ink = label->color;
        if (button != nullptr && !button->interactable) ink.a *= 0.5f;
        const auto* touchText = object.GetComponent<ui::TouchText>();
        const bool touch = input != nullptr && input->touchInUse() && touchText != nullptr;
        paint.Label(touch ? touchText->text : label->text, rect, label->size, ink,
                    ParseAlign(label->align));
    }

    for (const auto& child : object.children()) PaintWidgets(*child, paint, input, now);
}

}  // namespace tp::frontend
