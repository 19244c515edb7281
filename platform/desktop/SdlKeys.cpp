#include "platform/desktop/SdlKeys.h"

namespace tp::desktop {

std::optional<KeyPress> TranslateKey(const SDL_KeyboardEvent& e) {
    const SDL_Keycode k = e.keysym.sym;
    if (e.repeat != 0 && k != SDLK_BACKSPACE) return std::nullopt;
    KeyPress press;
    press.shift = (e.keysym.mod & KMOD_SHIFT) != 0;
    if (k >= SDLK_1 && k <= SDLK_9) {
        press.key = Key::Digit;
        press.digit = static_cast<int>(k - SDLK_1) + 1;
        return press;
    }
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) {
        press.key = Key::Digit;
        press.digit = static_cast<int>(k - SDLK_KP_1) + 1;
        return press;
    }
    switch (k) {
        case SDLK_TAB: press.key = Key::Tab; return press;
        case SDLK_RETURN:
        case SDLK_RETURN2:
        case SDLK_KP_ENTER: press.key = Key::Enter; return press;
        case SDLK_SPACE: press.key = Key::Space; return press;
        case SDLK_BACKSPACE: press.key = Key::Backspace; return press;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: press.key = Key::Escape; return press;
        case SDLK_m: press.key = Key::Mute; return press;
        case SDLK_PLUS:
        case SDLK_EQUALS:
        case SDLK_KP_PLUS: press.key = Key::VolumeUp; return press;
        case SDLK_MINUS:
        case SDLK_KP_MINUS: press.key = Key::VolumeDown; return press;
        case SDLK_F11: press.key = Key::Fullscreen; return press;
        default: return std::nullopt;
    }
}

}  // namespace tp::desktop
