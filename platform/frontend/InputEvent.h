#pragma once
// Input as every backend delivers it, whatever its window system or browser calls it: a
// pointer (mouse, touch or pen) at a point of the canvas, a key with a neutral key code and its
// modifiers, text typed (or still being composed by an input method), and the game's surface
// losing or gaining the focus (a window, a hidden page).

#include <cstdint>
#include <string>
#include <variant>

namespace tp::frontend {

// Keys by what they are on the keyboard, not by what they mean to the game (see KeyMap.h).
// Digits, keypad digits and letters run in order, so `Digit0 + n` is the digit n.
enum class KeyCode : std::uint8_t {
    Unknown,
    Tab,
    Enter,
    KeypadEnter,
    Space,
    Backspace,
    Delete,
    Escape,
    Back,  // a phone's back key
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    Plus,
    Equals,
    Minus,
    KeypadPlus,
    KeypadMinus,
    F11,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    Keypad0,
    Keypad1,
    Keypad2,
    Keypad3,
    Keypad4,
    Keypad5,
    Keypad6,
    Keypad7,
    Keypad8,
    Keypad9,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
};

// The key code `offset` places after `first` (a digit or a letter run).
constexpr KeyCode KeyAfter(KeyCode first, int offset) {
    return static_cast<KeyCode>(static_cast<int>(first) + offset);
}
// How far `code` lies after `first`, or -1 when it lies outside first .. first + count - 1.
constexpr int KeyOffset(KeyCode code, KeyCode first, int count) {
    const int d = static_cast<int>(code) - static_cast<int>(first);
    return d >= 0 && d < count ? d : -1;
}

struct Modifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool meta = false;  // the Windows, Command or Super key
};

struct KeyEvent {
    KeyCode code = KeyCode::Unknown;
    Modifiers mods;
    bool repeat = false;  // sent again while the key is held
};

enum class PointerPhase : std::uint8_t { Down, Move, Up };

// A position in canvas units (the 1280x720 canvas); inCanvas is false in the bars around it.
struct PointerEvent {
    PointerPhase phase = PointerPhase::Move;
    float x = 0, y = 0;
    bool inCanvas = true;
    bool touch = false;  // a finger or a pen, which has no hover; false for a mouse
};

// Committed text (an input method's result included), or, when composing, the text an input
// method is still composing: shown, not yet part of the field.
struct TextEvent {
    std::string utf8;
    bool composing = false;
};

struct FocusEvent {
    bool gained = false;
};

using InputEvent = std::variant<PointerEvent, KeyEvent, TextEvent, FocusEvent>;

}  // namespace tp::frontend
