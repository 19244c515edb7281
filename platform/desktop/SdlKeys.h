#pragma once
// SDL's key events as the front end's neutral keys.

#include <optional>

#include <SDL.h>

#include "platform/frontend/InputEvent.h"

namespace tp::desktop {

// The key event, or nothing for a key the game has no code for.
std::optional<frontend::KeyEvent> TranslateKey(const SDL_KeyboardEvent& event);

}  // namespace tp::desktop
