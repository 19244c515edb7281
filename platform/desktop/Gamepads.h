#pragma once
// Game controllers through SDL's game controller API, as the player's keys: the D-pad and the
// left stick move the focus between buttons, A presses, B or Start pauses (and backs out of
// the pause screen). A controller plugged in mid-game is opened as it arrives.

#include <SDL.h>

#include <map>
#include <optional>

#include "platform/frontend/InputEvent.h"

namespace tp::desktop {

class Gamepads {
public:
    Gamepads() = default;
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;
    ~Gamepads();

    // The key a controller event means, if any; device events open and close controllers.
    std::optional<frontend::KeyEvent> Translate(const SDL_Event& event);
    size_t open() const { return open_.size(); }

private:
    std::optional<frontend::KeyEvent> Stick(const SDL_ControllerAxisEvent& axis);
    std::map<SDL_JoystickID, SDL_GameController*> open_;
    int stickX_ = 0, stickY_ = 0;  // -1, 0 or 1: where each axis of the stick was last pushed
};

}  // namespace tp::desktop
