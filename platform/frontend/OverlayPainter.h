#pragma once
// What the front end itself puts over the game: the buttons of an overlay menu (the pause
// screen's, an ad's close button), the pause screen, and the volume badge after a change.

#include "platform/frontend/OverlayMenu.h"
#include "platform/frontend/Painter.h"
#include "platform/frontend/PlayerInput.h"

namespace tp::frontend {

// The focus ring shows after keyboard use, or always when keyboardFocus says so.
void PaintMenuButtons(const OverlayMenu& menu, Painter& paint, bool keyboardFocus);
void PaintPause(const OverlayMenu& menu, Painter& paint, bool keyboardFocus);
// Shown for a moment after the volume or mute changes; `now` is unscaled time.
void PaintVolume(const PlayerInput& input, Painter& paint, double now);

}  // namespace tp::frontend
