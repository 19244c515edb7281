/*
 * Converts shapes and text from canvas units to whole output pixels and appends them to the draw
 * list in call order. Canvas rectangles go through Pixels and font sizes through FontPixels, while
 * the pixel-based calls take their boxes as given. Label and Line both end in Text, which lays the
 * string out and places its lines.
 */
#include "platform/frontend/Painter.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/DrawLimits.h"

namespace tp::frontend {

Color Mix(Color c, Color to, float amount) {
    return {c.r + (to.r - c.r) * amount, c.g + (to.g - c.g) * amount, c.b + (to.b - c.b) * amount,
            c.a};
}

Color Hovered(Color c) {
    // Green weighs most, as the eye sees it brightest: pure green gives 0.7152 and darkens on
    // hover, pure red gives 0.2126 and lightens.
    const float lightness = 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
    return lightness > 0.6f ? Mix(c, {0, 0, 0, 1}, 0.14f) : Mix(c, {1, 1, 1, 1}, 0.18f);
}

// A positive `by` moves the edges inwards: a rectangle 100 wide at x 0 with `by` 10 starts at 10
// and is 80 wide. A negative one grows it.
ui::RectF Inset(ui::RectF r, float by) {
    return {r.x + by, r.y + by, r.w - 2 * by, r.h - 2 * by};
}

PixelRect Painter::Pixels(const ui::RectF& canvas) const {
    const ui::RectF p = view_.ToPixels(canvas);
    return {ui::PixelInt(p.x), ui::PixelInt(p.y), ui::PixelInt(p.w), ui::PixelInt(p.h)};
}

int Painter::FontPixels(float size) const {
    return std::clamp(ui::PixelInt(std::round(size * view_.scale())), 1, ui::kMaxTextPixelSize);
}

void Painter::FillPixels(const PixelRect& r, Rgba c) {
    // A fully transparent shape changes nothing.
    if (c.a == 0) return;
    DrawItem d;
    d.kind = DrawKind::Fill;
    d.rect = r;
    d.color = c;
    out_.items.push_back(std::move(d));
}

void Painter::FillRound(const ui::RectF& canvas, float radius, Color c) {
    const Rgba rgba = ToRgba(c);
    if (rgba.a == 0) return;
    const ui::RectF p = view_.ToPixels(canvas);
    // The radius stops at half the shorter side, so the corners never overlap: 10 units at scale 2
    // on a bar 30 pixels high gives 15, not 20.
    const int rad = ui::PixelInt(std::round(std::min({radius * view_.scale(), p.w / 2, p.h / 2})));
    if (rad < 2) return FillPixels(Pixels(canvas), rgba);
    DrawItem d;
    d.kind = DrawKind::RoundFill;
    d.rect = Pixels(canvas);
    d.color = rgba;
    d.radius = rad;
    out_.items.push_back(std::move(d));
}

void Painter::Label(const std::string& text, const ui::RectF& canvas, float size, Color c,
                    Align align, bool wrap) {
    const PixelRect box = Pixels(canvas);
    Text(text, box, FontPixels(size), ToRgba(c), align, wrap ? box.w : 0);
}

void Painter::Line(const std::string& text, const PixelRect& box, int pixels, Rgba c) {
    Text(text, box, pixels, c, Align::Left, 0);
}

void Painter::Text(const std::string& text, const PixelRect& box, int pixels, Rgba c, Align align,
                   int wrapWidth) {
    if (text.empty() || c.a == 0) return;
    TextBlock unkept;
    // Both branches give a reference, so kept layouts are not copied. `unkept` is declared outside
    // the expression because `block` may refer to it until the end of the method.
    const TextBlock& block = layouts_ != nullptr
                                 ? layouts_->Get(text, pixels, wrapWidth, align)
                                 : (unkept = LayOutText(text, pixels, wrapWidth, align, measure_));
    float x = static_cast<float>(box.x);
    // A block 120 wide in a box of 200 starts 40 in; one 240 wide starts 20 before the box and
    // spills evenly on both sides.
    if (align == Align::Center) x += static_cast<float>(box.w - block.width) / 2;
    if (align == Align::Right) x += static_cast<float>(box.w - block.width);
    const float y = static_cast<float>(box.y) + static_cast<float>(box.h - block.height) / 2;
    const int left = static_cast<int>(std::round(x));
    const int top = static_cast<int>(std::round(y));
    for (std::size_t i = 0; i < block.lines.size(); ++i) {
        const TextLine& line = block.lines[i];
        // An empty line draws nothing but still takes its height, since the next line's top comes
        // from its index.
        if (line.text.empty()) continue;
        DrawItem d;
        d.kind = DrawKind::Text;
        d.rect = {left + line.x, top + static_cast<int>(i) * block.step, line.width, block.step};
        d.color = c;
        d.fontSize = pixels;
        d.align = align;
        d.text = line.text;
        out_.items.push_back(std::move(d));
    }
}

void Painter::Video(const PixelRect& r, const std::string& clip) {
    DrawItem d;
    d.kind = DrawKind::Video;
    d.rect = r;
    d.text = clip;
    out_.items.push_back(std::move(d));
}

void Painter::PushClip(const PixelRect& r) {
    DrawItem d;
    d.kind = DrawKind::PushClip;
    d.rect = r;
    out_.items.push_back(std::move(d));
}

void Painter::PopClip() {
    DrawItem d;
    d.kind = DrawKind::PopClip;
    out_.items.push_back(std::move(d));
}

}  // namespace tp::frontend
