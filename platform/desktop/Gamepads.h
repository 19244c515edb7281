#pragma once
// Game controllers through SDL's game controller API: SDL's buttons and axes as the front end's
// pad inputs, read by its pad map (PadMap.h says what they do). A controller plugged in
// mid-game is opened as it arrives.

#include <SDL.h>

#include <map>
#include <optional>

#include "platform/frontend/InputEvent.h"
#include "platform/frontend/PadMap.h"

namespace tp::desktop {

// SDL's names for a controller's buttons and axes, as the pad map's.
frontend::PadButton PadButtonOf(Uint8 sdlButton);
frontend::PadAxis PadAxisOf(Uint8 sdlAxis);
// An axis' value, -32768 to 32767, as -1 to 1.
float PadAxisValue(Sint16 value);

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
    std::map<SDL_JoystickID, SDL_GameController*> open_;
    frontend::PadMap map_;
};

}  // namespace tp::desktop
