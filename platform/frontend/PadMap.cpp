/*
 * Turns controller buttons and left-stick movement into key events, handing one back when a press
 * or push begins and nothing while it lasts. Both entry points compare the new reading with the
 * state stored for that pad, whose entry is made on first use.
 */
#include "platform/frontend/PadMap.h"

#include <cmath>

namespace tp::frontend {
namespace {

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

std::optional<KeyEvent> KeyOf(PadButton button) {
    switch (button) {
        case PadButton::DpadUp:
        case PadButton::DpadLeft:
            return Focus(true);
        case PadButton::DpadDown:
        case PadButton::DpadRight:
            return Focus(false);
        case PadButton::A:
            return Plain(KeyCode::Enter);
        case PadButton::B:
        case PadButton::Start:
            return Plain(KeyCode::Escape);
        default:
            return std::nullopt;
    }
}

}  // namespace

std::optional<KeyEvent> PadMap::Button(int pad, PadButton button, bool pressed) {
    // Unknown is also the size of the held array, so it has to leave before it is used as an
    // index.
    if (button == PadButton::Unknown) return std::nullopt;
    bool& held = pads_[pad].held[static_cast<size_t>(button)];
    const bool wasHeld = held;
    held = pressed;
    if (!pressed || wasHeld) return std::nullopt;
    return KeyOf(button);
}

std::optional<KeyEvent> PadMap::Axis(int pad, PadAxis axis, float value) {
    if (axis != PadAxis::LeftX && axis != PadAxis::LeftY) return std::nullopt;
    if (std::isnan(value)) return std::nullopt;
    int& state = pads_[pad].stick[axis == PadAxis::LeftX ? 0 : 1];
    if (std::fabs(value) < kReleased) {
        state = 0;
        return std::nullopt;
    }
    // Between the two limits the old state stands: 0.6 gives 1, a drop to 0.3 keeps 1 and sends
    // nothing, and 0.2 resets it. A flick from 0.6 straight to -0.6 sends the opposite key at
    // once.
    const int direction = value >= kPushed ? 1 : value <= -kPushed ? -1 : state;
    if (direction == 0 || direction == state) return std::nullopt;
    state = direction;
    return Focus(direction < 0);
}

}  // namespace tp::frontend
