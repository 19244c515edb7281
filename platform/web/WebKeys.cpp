/*
 * Translates the browser's key codes and gamepad indexes into the front end's inputs, by lookup
 * alone and with no state kept. Keys with names of their own come from a table; digits, keypad
 * digits and letters are worked out from their last character. Whatever is not recognised comes
 * back as Unknown, so callers can pass on any code or index the browser gives.
 */
#include "platform/web/WebKeys.h"

#include <iterator>

namespace tp::web {

using frontend::KeyAfter;
using frontend::KeyCode;

KeyCode KeyCodeOf(std::string_view code) {
    struct Named {
        std::string_view name;
        KeyCode code;
    };
    static constexpr Named kNamed[] = {
        {"Tab", KeyCode::Tab},
        {"Enter", KeyCode::Enter},
        {"NumpadEnter", KeyCode::KeypadEnter},
        {"Space", KeyCode::Space},
        {"Backspace", KeyCode::Backspace},
        {"Delete", KeyCode::Delete},
        {"Escape", KeyCode::Escape},
        {"BrowserBack", KeyCode::Back},
        {"ArrowLeft", KeyCode::Left},
        {"ArrowRight", KeyCode::Right},
        {"ArrowUp", KeyCode::Up},
        {"ArrowDown", KeyCode::Down},
        {"Home", KeyCode::Home},
        {"End", KeyCode::End},
        {"Equal", KeyCode::Equals},
        {"Minus", KeyCode::Minus},
        {"NumpadAdd", KeyCode::KeypadPlus},
        {"NumpadSubtract", KeyCode::KeypadMinus},
        {"F11", KeyCode::F11},
    };
    for (const auto& n : kNamed)
        if (n.name == code) return n.code;
    // "Digit0".."Digit9", "Numpad0".."Numpad9", "KeyA".."KeyZ".
    auto run = [code](std::string_view prefix, char first, int count, KeyCode base) {
        // Exactly one character may follow the prefix: "Digit7" passes with 6 = 5 + 1, while
        // "NumpadDecimal" is turned away here.
        if (code.size() != prefix.size() + 1 || code.substr(0, prefix.size()) != prefix)
            return KeyCode::Unknown;
        // "KeyC" gives 'C' - 'A' = 2, the second key after A. "Key7" gives a negative offset and
        // so Unknown. KeyAfter relies on the front end's codes running in the same order as the
        // characters.
        const int offset = code.back() - first;
        return offset >= 0 && offset < count ? KeyAfter(base, offset) : KeyCode::Unknown;
    };
    // No code can match two of these prefixes, so the order of the runs does not matter.
    for (KeyCode k : {run("Digit", '0', 10, KeyCode::Digit0),
                      run("Numpad", '0', 10, KeyCode::Keypad0), run("Key", 'A', 26, KeyCode::A)})
        if (k != KeyCode::Unknown) return k;
    return KeyCode::Unknown;
}

using frontend::PadAxis;
using frontend::PadButton;

PadButton PadButtonOf(int index) {
    // The standard mapping's order: face buttons, shoulders, triggers, back, start, the sticks'
    // presses, the D-pad, then the guide button.
    static constexpr PadButton kStandard[] = {
        PadButton::A,
        PadButton::B,
        PadButton::X,
        PadButton::Y,
        PadButton::LeftShoulder,
        PadButton::RightShoulder,
        PadButton::LeftTrigger,
        PadButton::RightTrigger,
        PadButton::Back,
        PadButton::Start,
        PadButton::LeftStick,
        PadButton::RightStick,
        PadButton::DpadUp,
        PadButton::DpadDown,
        PadButton::DpadLeft,
        PadButton::DpadRight,
        PadButton::Guide,
    };
    // The size is cast to int so a negative index is compared as a signed number. With 17 entries,
    // 16 is the guide button and 17 is Unknown.
    if (index < 0 || index >= static_cast<int>(std::size(kStandard))) return PadButton::Unknown;
    return kStandard[index];
}

PadAxis PadAxisOf(int index) {
    static constexpr PadAxis kStandard[] = {PadAxis::LeftX, PadAxis::LeftY, PadAxis::RightX,
                                            PadAxis::RightY};
    // Only the two sticks' four axes, 0 to 3, have a meaning here; an index past them is Unknown.
    if (index < 0 || index >= static_cast<int>(std::size(kStandard))) return PadAxis::Unknown;
    return kStandard[index];
}

}  // namespace tp::web
