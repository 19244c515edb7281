#include "platform/frontend/KeyMap.h"

namespace tp::frontend {

std::optional<KeyPress> MapKey(const KeyEvent& e) {
    if (e.repeat && e.code != KeyCode::Backspace) return std::nullopt;
    KeyPress press;
    press.shift = e.mods.shift;
    for (KeyCode zero : {KeyCode::Digit0, KeyCode::Keypad0}) {
        const int n = KeyOffset(e.code, zero, 10);
        if (n >= 1) {
            press.key = Key::Digit;
            press.digit = n;
            return press;
        }
    }
    switch (e.code) {
        case KeyCode::Tab:
            press.key = Key::Tab;
            return press;
        case KeyCode::Enter:
        case KeyCode::KeypadEnter:
            press.key = Key::Enter;
            return press;
        case KeyCode::Space:
            press.key = Key::Space;
            return press;
        case KeyCode::Backspace:
            press.key = Key::Backspace;
            return press;
        case KeyCode::Escape:
        case KeyCode::Back:
            press.key = Key::Escape;
            return press;
        case KeyCode::M:
            press.key = Key::Mute;
            return press;
        case KeyCode::Plus:
        case KeyCode::Equals:
        case KeyCode::KeypadPlus:
            press.key = Key::VolumeUp;
            return press;
        case KeyCode::Minus:
        case KeyCode::KeypadMinus:
            press.key = Key::VolumeDown;
            return press;
        case KeyCode::F11:
            press.key = Key::Fullscreen;
            return press;
        default:
            return std::nullopt;
    }
}

}  // namespace tp::frontend
