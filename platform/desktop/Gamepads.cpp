/*
 * Translates SDL's controller events into the front end's key events. Device events open and close
 * controllers and yield no key, while button and axis events are converted to the front end's own
 * names and ranges and passed to the map, which decides whether a key results. Open controllers
 * and the map's state are both keyed by SDL's joystick instance id.
 */
#include "platform/desktop/Gamepads.h"

namespace tp::desktop {

using frontend::PadAxis;
using frontend::PadButton;

namespace {

struct NamedButton {
    int sdl;
    PadButton button;
};
constexpr NamedButton kButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, PadButton::A},
    {SDL_CONTROLLER_BUTTON_B, PadButton::B},
    {SDL_CONTROLLER_BUTTON_X, PadButton::X},
    {SDL_CONTROLLER_BUTTON_Y, PadButton::Y},
    {SDL_CONTROLLER_BUTTON_BACK, PadButton::Back},
    {SDL_CONTROLLER_BUTTON_GUIDE, PadButton::Guide},
    {SDL_CONTROLLER_BUTTON_START, PadButton::Start},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, PadButton::LeftStick},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, PadButton::RightStick},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadButton::LeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PadButton::RightShoulder},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, PadButton::DpadUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadButton::DpadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButton::DpadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadButton::DpadRight},
};

}  // namespace

// A linear search of the table; a button it doesn't list becomes Unknown.
PadButton PadButtonOf(Uint8 sdlButton) {
    for (const auto& b : kButtons)
        if (b.sdl == sdlButton) return b.button;
    return PadButton::Unknown;
}

PadAxis PadAxisOf(Uint8 sdlAxis) {
    // The triggers, which SDL reports as axes, move nothing.
    switch (sdlAxis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            return PadAxis::LeftX;
        case SDL_CONTROLLER_AXIS_LEFTY:
            return PadAxis::LeftY;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            return PadAxis::RightX;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            return PadAxis::RightY;
        default:
            return PadAxis::Unknown;
    }
}

// Maps -32768 to exactly -1 and 16384 to 0.5; the largest input, 32767, stays just below 1.
float PadAxisValue(Sint16 value) {
    return static_cast<float>(value) / 32768.0f;
}

// Has to run while SDL's controller subsystem is still up, since it closes what is left open.
Gamepads::~Gamepads() {
    for (auto& [id, controller] : open_) SDL_GameControllerClose(controller);
}

std::optional<frontend::KeyEvent> Gamepads::Translate(const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
                // In an added event "which" is a device index, but in the other controller events
                // it is the instance id, so the id is looked up here for use as the key.
                const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
                // SDL counts opens of the same controller, so a repeated added event must give
                // back the earlier one to leave a single reference for the later close.
                if (open_.count(id) != 0) SDL_GameControllerClose(open_[id]);
                open_[id] = c;
            }
            return std::nullopt;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = open_.find(e.cdevice.which); it != open_.end()) {
                SDL_GameControllerClose(it->second);
                open_.erase(it);
            }
            // Done even when no open controller was found, so the map holds nothing for an id that
            // is gone.
            map_.Remove(e.cdevice.which);
            return std::nullopt;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            return map_.Button(e.cbutton.which, PadButtonOf(e.cbutton.button),
                               e.type == SDL_CONTROLLERBUTTONDOWN);
        case SDL_CONTROLLERAXISMOTION:
            return map_.Axis(e.caxis.which, PadAxisOf(e.caxis.axis), PadAxisValue(e.caxis.value));
        default:
            return std::nullopt;
    }
}

}  // namespace tp::desktop
