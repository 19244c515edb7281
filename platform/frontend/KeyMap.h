#pragma once
// The player's keys: what a key press means to the game. Tab and Shift+Tab move the focus,
// Enter or Space press, the number keys 1 to 9 press the answers in order, Esc (or a phone's
// back key) pauses, M mutes, + and - set the volume, F11 toggles full screen.

#include <optional>

#include "platform/frontend/InputEvent.h"

namespace tp::frontend {

enum class Key {
    Tab,
    Enter,
    Space,
    Backspace,
    Escape,  // also a phone's back key
    Digit,   // 1 to 9, with the number in KeyPress::digit
    Mute,
    VolumeUp,
    VolumeDown,
    Fullscreen,
};

struct KeyPress {
    Key key = Key::Enter;
    bool shift = false;
    int digit = 0;
};

// The key press a key event means, if any; repeats only count for Backspace.
std::optional<KeyPress> MapKey(const KeyEvent& event);

}  // namespace tp::frontend
