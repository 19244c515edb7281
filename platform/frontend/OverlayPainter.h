#pragma once
// What the front end itself puts over the game: the buttons of an overlay menu (the pause
// screen's, an ad's close button), the pause screen, and the volume badge after a change.

#include "platform/frontend/OverlayMenu.h"
#include "platform/frontend/Painter.h"
#include "platform/frontend/PlayerInput.h"

namespace tp::frontend {

// The focus ring shows after keyboard use, or always when keyboardFocus says so. A finger has no
// hover, so with touch in use only a pressed button changes its colour.
void PaintMenuButtons(const OverlayMenu& menu, Painter& paint, bool keyboardFocus,
                      bool touch = false);
// The key hints show below the buttons only without touch.
void PaintPause(const OverlayMenu& menu, Painter& paint, bool keyboardFocus, bool touch = false);
// Over everything while a shell holds the game for a phone held upright.
void PaintTurnPhone(Painter& paint);
// Shown for a moment after the volume or mute changes; `now` is unscaled time.
void PaintVolume(const PlayerInput& input, Painter& paint, double now);

}  // namespace tp::frontend
