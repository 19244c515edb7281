#pragma once
// Game controllers as the player's keys, whatever reads them (SDL's game controller API, the
// browser's Gamepad API): the D-pad and the left stick move the focus (up and left back through
// it, down and right on), A presses, B or Start pauses and backs out of the pause screen. The
// keys then mean what KeyMap.h says. Each controller keeps its own buttons and stick, so two
// controllers never take each other's pushes.

#include <array>
#include <cstdint>
#include <map>
#include <optional>

#include "platform/frontend/InputEvent.h"

namespace tp::frontend {

// A controller's buttons by where they sit, as both APIs' standard layouts name them.
enum class PadButton : std::uint8_t {
    A,  // the bottom face button
    B,  // the right one
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    LeftTrigger,
    RightTrigger,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Unknown,
};

enum class PadAxis : std::uint8_t { LeftX, LeftY, RightX, RightY, Unknown };

class PadMap {
public:
    // A stick's push counts past half its travel; it must come back near the middle (inside a
    // quarter) before the same direction counts again. A held button or push never repeats.
    static constexpr float kPushed = 0.5f;
    static constexpr float kReleased = 0.25f;

    // `pad` tells the controllers apart (any number the reader keeps for one controller).
    // The key a button's press means, if any; a press already held means nothing again.
    std::optional<KeyEvent> Button(int pad, PadButton button, bool pressed);
    // The key a stick axis at `value` (-1 left or up, 1 right or down) means, if any.
    std::optional<KeyEvent> Axis(int pad, PadAxis axis, float value);
    // A controller gone: its buttons and stick are forgotten.
    void Remove(int pad) { pads_.erase(pad); }

private:
    struct Pad {
        std::array<bool, static_cast<size_t>(PadButton::Unknown)> held{};
        std::array<int, 2> stick{};  // -1, 0 or 1: where each axis was last pushed
    };
    std::map<int, Pad> pads_;
};

}  // namespace tp::frontend
