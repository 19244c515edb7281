#pragma once
// What a frame of the game looks like, as a list of drawing primitives in output pixels, back to
// front. Shared code turns the widgets, the clip on screen, the ad screens, the pause screen and
// the badges into this list; a backend draws it with its own means (SDL on the desktop, a Canvas
// 2D in a browser) and needs to know nothing of widgets or screens.
//
// Every item is one plain struct of numbers and one UTF-8 string, so a list crosses to
// JavaScript as it is (see DrawListJson.h for its JSON form). Fields a kind does not use keep
// their defaults.
//
//   kind       rect                   uses
//   Fill       the rectangle          color
//   RoundFill  the rectangle          color, radius (corners of that radius, antialiased)
//   Text       the line's box         color, fontSize, align, text (one line)
//   Image      where it is stretched  color (a tint; white draws it as it is), text (its file,
//                                     relative to the content folder)
//   Video      where the clip's       text (the clip's object name); the rectangle already has
//              picture goes           the picture's shape, the backend fills it exactly
//   PushClip   the clip rectangle     (intersected with the one in force; later items draw only
//                                     inside it)
//   PopClip    unused                 (restores the clip in force before the matching PushClip)
//
// Text: one line, never broken or wrapped by a backend (the composer breaks a text into lines,
// see TextLayout.h). Its top sits at rect.y; it is aligned by `align` within rect
// horizontally: its left edge at rect.x, centred (x + w / 2 - width / 2, each half rounded
// down), or its right edge at rect.x + w. rect.w is the line's width as the backend's text
// measure gave it, so a backend that draws the width it measured places the line at rect.x;
// rect.h is the step to the next line.
// The font is the game's one font (DejaVu Sans) at fontSize pixels.
//
// Colours are 8-bit sRGB with straight (not premultiplied) alpha; a is the opacity. A Fill with
// a = 255 replaces what is under it, any other blends over it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Color.h"

namespace tp::frontend {

enum class Align : std::uint8_t { Left, Center, Right };
// "left", "center" or "right"; center for anything else.
Align ParseAlign(std::string_view name);

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};
// A colour of the widget model (0 to 1 a channel, clamped) in 8 bits a channel.
Rgba ToRgba(const Color& c);

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

enum class DrawKind : std::uint8_t { Fill, RoundFill, Text, Image, Video, PushClip, PopClip };
// The kind's name in the JSON form: "fill", "round", "text", "image", "video", "clip", "unclip".
const char* DrawKindName(DrawKind kind);

struct DrawItem {
    DrawKind kind = DrawKind::Fill;
    PixelRect rect;
    Rgba color;
    int radius = 0;    // RoundFill: pixels
    int fontSize = 0;  // Text: pixels
    Align align = Align::Left;
    std::string text;  // Text: the text; Image: the file; Video: the clip
    friend bool operator==(const DrawItem&, const DrawItem&) = default;
};

struct DrawList {
    PixelRect output;  // the whole drawable, pixels
    PixelRect canvas;  // where the 1280x720 canvas sits in it; the rest are black bars
    std::vector<DrawItem> items;
    friend bool operator==(const DrawList&, const DrawList&) = default;

    void Clear() { items.clear(); }
};

}  // namespace tp::frontend
