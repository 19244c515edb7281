/*
 * Paints the front end's own screens and the volume pill in canvas units. Nothing is kept between
 * calls, so each look follows from the menu, the input and the flags passed in. Later shapes cover
 * earlier ones, which is why backgrounds come first.
 */
#include "platform/frontend/OverlayPainter.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace tp::frontend {

void PaintMenuButtons(const OverlayMenu& menu, Painter& paint, bool keyboardFocus, bool touch) {
    for (size_t i = 0; i < menu.items().size(); ++i) {
        const auto& item = menu.items()[i];
        const int index = static_cast<int>(i);
        Color c{0.93f, 0.93f, 0.95f, 1};
        // pressed() reports an item only while the pointer is still over it, so sliding off drops
        // the dark look before release. It is tested before hover, which would otherwise hide it.
        if (menu.pressed() == index) {
            c = Mix(c, {0, 0, 0, 1}, 0.25f);
        } else if (menu.hovered() == index && !touch) {
            c = Hovered(c);
        }
        // Painted before the button and 4 units larger on each side, so only a 4-unit rim stays
        // visible.
        if (keyboardFocus && menu.focused() == index)
            paint.FillRound(Inset(item.rect, -4), kCorner + 4, kFocusRing);
        paint.FillRound(item.rect, kCorner, c);
        paint.Label(item.label, item.rect, 30, {0.08f, 0.08f, 0.10f, 1}, Align::Center, false);
    }
}

void PaintPause(const OverlayMenu& menu, Painter& paint, bool keyboardFocus, bool touch) {
    paint.Fill({0, 0, ui::kCanvasWidth, ui::kCanvasHeight}, {0, 0, 0, 0.8f});
    // The title above the buttons and the key hints below them, clear of the last one.
    float top = ui::kCanvasHeight, bottom = 0;
    for (const auto& item : menu.items()) {
        top = std::min(top, item.rect.y);
        bottom = std::max(bottom, item.rect.y + item.rect.h);
    }
    // Without items the loop leaves top at the canvas height and bottom at 0, which would put the
    // title below the hints; both go to the middle instead.
    if (menu.items().empty()) top = bottom = ui::kCanvasHeight / 2;
    // The box starts 112 above the top button and is 96 high, which leaves a gap of 16.
    paint.Label("Paused", {0, top - 112, ui::kCanvasWidth, 96}, 72, kWhite, Align::Center, false);
    PaintMenuButtons(menu, paint, keyboardFocus, touch);
    // The hints name keys, so the touch layout leaves them out.
    if (touch) return;
    paint.Label(
        "Esc resume  \u00b7  C subtitles  \u00b7  M mute  \u00b7  + \u2212 volume  \u00b7  F11 "
        "full screen",
        {0, bottom + 28, ui::kCanvasWidth, 40}, 22, {0.75f, 0.75f, 0.78f, 1}, Align::Center, false);
}

void PaintTurnPhone(Painter& paint) {
    paint.Fill({0, 0, ui::kCanvasWidth, ui::kCanvasHeight}, {0.02f, 0.02f, 0.03f, 1});
    // A phone on its side, and the words.
    paint.FillRound({520, 150, 240, 136}, 20, kWhite);
    // Inset by 12 on each side in the background colour, which turns the white shape into an
    // outline.
    paint.FillRound({532, 162, 216, 112}, 10, {0.02f, 0.02f, 0.03f, 1});
    paint.Label("Turn your phone", {0, 330, ui::kCanvasWidth, 120}, 96, kWhite, Align::Center,
                false);
    paint.Label("The game goes on in landscape", {0, 460, ui::kCanvasWidth, 70}, 52,
                {0.75f, 0.75f, 0.78f, 1}, Align::Center, false);
}

void PaintVolume(const PlayerInput& input, Painter& paint, double now) {
    constexpr double kShowSeconds = 1.5;
    // A negative time means there is no change to show. A change at 10.0 stays up through 11.5,
    // with now on the same clock as volumeChangedAt.
    if (input.volumeChangedAt() < 0 || now - input.volumeChangedAt() > kShowSeconds) return;
    const ui::RectF pill{32, 28, 260, 56};
    paint.FillRound(pill, 28, {0, 0, 0, 0.7f});
    // Rounds rather than cuts: a volume of 0.456 reads 46%, not 45%.
    const std::string what =
        input.muted()
            ? "Muted"
            : "Volume " + std::to_string(static_cast<int>(std::lround(input.volume() * 100))) + "%";
    paint.Label(what, pill, 26, kWhite, Align::Center, false);
}

}  // namespace tp::frontend
