#pragma once
// The player's keys: what a key press means to the game. Tab and Shift+Tab (or the arrow
// keys) move the focus, Enter or Space press, the number keys 1 to 9 press the answers in
// order, Esc (or a phone's back key) pauses, M mutes, C switches subtitles, + and - set the
// volume, F11 toggles full screen. In a text field the arrows, Home, End, Delete, Ctrl+A,
// Ctrl+Backspace and Ctrl+V edit, and letters and digits are only ever typed. A game
// controller speaks through these keys too (PadMap.h).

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
    Subtitles,
    VolumeUp,
    VolumeDown,
    Fullscreen,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    Delete,
    SelectAll,  // Ctrl+A
    Paste,      // Ctrl+V
};

struct KeyPress {
    Key key = Key::Enter;
    bool shift = false;
    int digit = 0;
    bool ctrl = false;  // Ctrl+Backspace deletes a word
};

// The key press a key event means, if any; repeats count for the editing and arrow keys.
std::optional<KeyPress> MapKey(const KeyEvent& event);

}  // namespace tp::frontend
