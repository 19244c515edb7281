#include "platform/desktop/Gamepads.h"

namespace tp::desktop {
namespace {

using frontend::KeyCode;
using frontend::KeyEvent;

// A push counts past half the stick's travel, and the stick must come back near the middle
// before the same direction counts again.
constexpr int kPushed = 16384;
constexpr int kReleased = 8192;

KeyEvent Focus(bool backwards) {
    KeyEvent k;
    k.code = KeyCode::Tab;
    k.mods.shift = backwards;
    return k;
}

KeyEvent Plain(KeyCode code) {
    KeyEvent k;
    k.code = code;
    return k;
}

}  // namespace

Gamepads::~Gamepads() {
    for (auto& [id, controller] : open_) SDL_GameControllerClose(controller);
}

std::optional<KeyEvent> Gamepads::Translate(const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
                const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
                if (open_.count(id) != 0) SDL_GameControllerClose(open_[id]);
                open_[id] = c;
            }
            return std::nullopt;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = open_.find(e.cdevice.which); it != open_.end()) {
                SDL_GameControllerClose(it->second);
                open_.erase(it);
            }
            return std::nullopt;
        case SDL_CONTROLLERBUTTONDOWN:
            switch (e.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_DPAD_UP:
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
                    return Focus(true);
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
                    return Focus(false);
                case SDL_CONTROLLER_BUTTON_A:
                    return Plain(KeyCode::Enter);
                case SDL_CONTROLLER_BUTTON_B:
                case SDL_CONTROLLER_BUTTON_START:
                    return Plain(KeyCode::Escape);
                default:
                    return std::nullopt;
            }
        case SDL_CONTROLLERAXISMOTION:
            return Stick(e.caxis);
        default:
            return std::nullopt;
    }
}

std::optional<KeyEvent> Gamepads::Stick(const SDL_ControllerAxisEvent& axis) {
    int* state = nullptr;
    if (axis.axis == SDL_CONTROLLER_AXIS_LEFTX) state = &stickX_;
    if (axis.axis == SDL_CONTROLLER_AXIS_LEFTY) state = &stickY_;
    if (state == nullptr) return std::nullopt;
    const int v = axis.value;
    if (v > -kReleased && v < kReleased) {
        *state = 0;
        return std::nullopt;
    }
    const int direction = v >= kPushed ? 1 : v <= -kPushed ? -1 : *state;
    if (direction == 0 || direction == *state) return std::nullopt;
    *state = direction;
    // Up and left go back through the focus order; down and right go on.
    return Focus(direction < 0);
}

}  // namespace tp::desktop
