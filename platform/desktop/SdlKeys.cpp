/*
 * Turns SDL keyboard events into key codes with modifiers and a repeat flag, dropping keys that
 * CodeOf does not list.
 */
#include "platform/desktop/SdlKeys.h"

namespace tp::desktop {
namespace {

using frontend::KeyAfter;
using frontend::KeyCode;

KeyCode CodeOf(SDL_Keycode k) {
    // SDL gives digits and letters their ASCII values, so each range has no gaps and the offset
    // can be passed on: SDLK_c is 2 past SDLK_a and becomes KeyAfter(KeyCode::A, 2).
    if (k >= SDLK_0 && k <= SDLK_9) return KeyAfter(KeyCode::Digit0, static_cast<int>(k - SDLK_0));
    if (k >= SDLK_a && k <= SDLK_z) return KeyAfter(KeyCode::A, static_cast<int>(k - SDLK_a));
    // SDL numbers keypad 1 to 9 in a row and puts 0 after 9, so 0 cannot share this offset and has
    // its own case below.
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9)
        return KeyAfter(KeyCode::Keypad1, static_cast<int>(k - SDLK_KP_1));
    switch (k) {
        case SDLK_KP_0:
            return KeyCode::Keypad0;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_RETURN:
        case SDLK_RETURN2:
            return KeyCode::Enter;
        case SDLK_KP_ENTER:
            return KeyCode::KeypadEnter;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_AC_BACK:
            return KeyCode::Back;
        case SDLK_LEFT:
            return KeyCode::Left;
        case SDLK_RIGHT:
            return KeyCode::Right;
        case SDLK_UP:
            return KeyCode::Up;
        case SDLK_DOWN:
            return KeyCode::Down;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_PLUS:
            return KeyCode::Plus;
        case SDLK_EQUALS:
            return KeyCode::Equals;
        case SDLK_MINUS:
            return KeyCode::Minus;
        case SDLK_KP_PLUS:
            return KeyCode::KeypadPlus;
        case SDLK_KP_MINUS:
            return KeyCode::KeypadMinus;
        case SDLK_F11:
            return KeyCode::F11;
        default:
            return KeyCode::Unknown;
    }
}

}  // namespace

// Neither the event's type nor its state is read, so a release translates just as a press does;
// telling them apart is up to the caller.
std::optional<frontend::KeyEvent> TranslateKey(const SDL_KeyboardEvent& e) {
    frontend::KeyEvent key;
    key.code = CodeOf(e.keysym.sym);
    if (key.code == KeyCode::Unknown) return std::nullopt;
    const Uint16 mod = e.keysym.mod;
    // Each KMOD mask covers both the left and the right key.
    key.mods = {(mod & KMOD_SHIFT) != 0, (mod & KMOD_CTRL) != 0, (mod & KMOD_ALT) != 0,
                (mod & KMOD_GUI) != 0};
    key.repeat = e.repeat != 0;
    return key;
}

}  // namespace tp::desktop
