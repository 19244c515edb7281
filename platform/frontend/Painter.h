#pragma once
// Drawing in canvas units into a draw list: each call places its shape on the output's pixels
// through the canvas view, rounding edges so neighbours share them, and appends one item.

#include <string>

#include "platform/engine/Color.h"
#include "platform/frontend/CanvasView.h"
#include "platform/frontend/DrawList.h"
#include "platform/frontend/TextLayout.h"
#include "platform/frontend/TextMeasure.h"
#include "platform/ui/Canvas.h"

namespace tp::frontend {

// The look every screen shares.
inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kFocusRing{1.00f, 0.80f, 0.25f, 1};
inline constexpr float kCorner = 10;  // canvas units

// c moved towards `to` by amount (0 to 1), keeping c's alpha.
Color Mix(Color c, Color to, float amount);
// A button's colour under the pointer: dark buttons lighten, light ones darken, so hover shows
// on both.
Color Hovered(Color c);
// r grown by `by` on every side (shrunk when negative).
ui::RectF Inset(ui::RectF r, float by);

class Painter {
public:
    // Without kept layouts, each text is laid out as it is drawn.
    Painter(const CanvasView& view, TextMeasure& measure, DrawList& out,
            TextLayouts* layouts = nullptr)
        : view_(view), measure_(measure), out_(out), layouts_(layouts) {}

    const CanvasView& view() const { return view_; }
    TextMeasure& measure() { return measure_; }

    PixelRect Pixels(const ui::RectF& canvas) const;
    // A font size in canvas units as whole output pixels, at least one.
    int FontPixels(float size) const;

    void Fill(const ui::RectF& canvas, Color c) { FillPixels(Pixels(canvas), ToRgba(c)); }
    void FillPixels(const PixelRect& r, Rgba c);
    // Round corners of `radius` canvas units; corners too small to see come out square.
    void FillRound(const ui::RectF& canvas, float radius, Color c);
    // Text inside a canvas rectangle: wrapped to its width unless `wrap` is false, aligned,
    // centred vertically; one Text item a line.
    void Label(const std::string& text, const ui::RectF& canvas, float size, Color c, Align align,
               bool wrap = true);
    // One line of text at a pixel size, its left edge at box.x, centred in box vertically.
    void Line(const std::string& text, const PixelRect& box, int pixels, Rgba c);
    void Video(const PixelRect& r, const std::string& clip);
    void PushClip(const PixelRect& r);
    void PopClip();

private:
    // The text's lines as one block in box: aligned in it the same way horizontally, centred
    // vertically, its corner rounded to whole pixels (halves away from zero); it may overflow.
    void Text(const std::string& text, const PixelRect& box, int pixels, Rgba c, Align align,
              int wrapWidth);

    const CanvasView& view_;
    TextMeasure& measure_;
    DrawList& out_;
    TextLayouts* layouts_;
};

}  // namespace tp::frontend
