/*
 * Turns a neutral key event into the press the game understands, or nothing. MapKey tests in a
 * fixed order: unwanted repeats, Ctrl shortcuts, the digits 1 to 9, then a switch for the
 * remaining keys. It keeps no state, and the first match decides.
 */
#include "platform/frontend/KeyMap.h"

namespace tp::frontend {

namespace {

// Keys that may act again while held down. The others act once per press, so a held M does not
// flip the mute back and forth.
bool Repeats(KeyCode code) {
    switch (code) {
        case KeyCode::Backspace:
        case KeyCode::Delete:
        case KeyCode::Left:
        case KeyCode::Right:
        case KeyCode::Up:
        case KeyCode::Down:
            return true;
        default:
            return false;
    }
}

}  // namespace

std::optional<KeyPress> MapKey(const KeyEvent& e) {
    // Comes first, so the shortcuts obey it too: holding Ctrl+V pastes once.
    if (e.repeat && !Repeats(e.code)) return std::nullopt;
    KeyPress press;
    press.shift = e.mods.shift;
    press.ctrl = e.mods.ctrl;
    // Shortcuts held with Ctrl; letters with Alt or a system key belong to the system.
    if (e.mods.ctrl && (e.code == KeyCode::A || e.code == KeyCode::V)) {
        // Must come before the switch, which has no case for A or V and would drop them.
        press.key = e.code == KeyCode::A ? Key::SelectAll : Key::Paste;
        return press;
    }
    const bool plain = !e.mods.ctrl && !e.mods.alt && !e.mods.meta;
    for (KeyCode zero : {KeyCode::Digit0, KeyCode::Keypad0}) {
        const int n = KeyOffset(e.code, zero, 10);
        // Digit3 and Keypad3 both give 3. Zero gives 0 and a key outside the run gives -1, so both
        // fall through to the switch, where zero has no case and yields nothing.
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
        case KeyCode::C:
            // Ctrl+C, for one, yields nothing rather than switching the subtitles. Shift is not
            // part of plain, so Shift+M still mutes.
            if (!plain) return std::nullopt;
            press.key = e.code == KeyCode::M ? Key::Mute : Key::Subtitles;
            return press;
        case KeyCode::Left:
            press.key = Key::Left;
            return press;
        case KeyCode::Right:
            press.key = Key::Right;
            return press;
        case KeyCode::Up:
            press.key = Key::Up;
            return press;
        case KeyCode::Down:
            press.key = Key::Down;
            return press;
        case KeyCode::Home:
            press.key = Key::Home;
            return press;
        case KeyCode::End:
            press.key = Key::End;
            return press;
        case KeyCode::Delete:
            press.key = Key::Delete;
            return press;
        case KeyCode::Plus:
        // Accepted whatever Shift is, so a layout with plus on the shifted equals key needs no
        // Shift here.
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
