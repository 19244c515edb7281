#pragma once
// The player's keys among SDL's key events.

#include <optional>

#include <SDL.h>

#include "platform/desktop/PlayerInput.h"

namespace tp::desktop {

// The key press a key event means, if any; repeats only count for Backspace.
std::optional<KeyPress> TranslateKey(const SDL_KeyboardEvent& event);

}  // namespace tp::desktop
