// Game controllers as keys: what each button means, and each controller's stick and buttons
// followed on their own (a push counts once, back near the middle before it counts again).

#include <gtest/gtest.h>

#include <cmath>

#include "platform/frontend/KeyMap.h"
#include "platform/frontend/PadMap.h"

namespace tp::frontend {
namespace {

// What the key a pad input sends means to the game, or "none".
std::string Meaning(const std::optional<KeyEvent>& e) {
    // "none" means the pad sent no key at all, while "unmapped" below means it sent one that
    // MapKey gives no meaning. Keeping them apart stops a stray key from passing as silence in the
    // tables.
    if (!e) return "none";
    auto p = MapKey(*e);
    if (!p) return "unmapped";
    switch (p->key) {
        // Tab carries both directions: with Shift it moves back, as for up and left, and without
        // it moves on, as for down and right.
        case Key::Tab:
            return p->shift ? "back" : "on";
        case Key::Enter:
            return "press";
        case Key::Escape:
            return "pause";
        default:
            return "other";
    }
}

TEST(PadMap, EachButtonMeansWhatThePlayerExpects) {
    struct Case {
        PadButton button;
        const char* meaning;
    } cases[] = {
        {PadButton::DpadUp, "back"},
        {PadButton::DpadLeft, "back"},
        {PadButton::DpadDown, "on"},
        {PadButton::DpadRight, "on"},
        {PadButton::A, "press"},
        {PadButton::B, "pause"},
        {PadButton::Start, "pause"},
        {PadButton::X, "none"},
        {PadButton::Y, "none"},
        {PadButton::Back, "none"},
        {PadButton::Guide, "none"},
        {PadButton::LeftShoulder, "none"},
        {PadButton::RightTrigger, "none"},
        {PadButton::Unknown, "none"},
    };
    for (const auto& c : cases) {
        // A new map for each row, so no button held in an earlier row can affect this one.
        PadMap map;
        EXPECT_EQ(Meaning(map.Button(0, c.button, true)), c.meaning) << static_cast<int>(c.button);
        EXPECT_EQ(Meaning(map.Button(0, c.button, false)), "none") << "a release sends nothing";
    }
}

TEST(PadMap, EachControllerKeepsItsOwnButtonsAndStick) {
    constexpr float kNaN = NAN;
    struct Step {
        int pad;
        bool axis;    // else a button
        // Holds either enum as an int; axis decides which one it is cast back to.
        int which;    // a PadAxis or a PadButton
        float value;  // the axis' value, or 1 pressed and 0 released
        const char* meaning;
        const char* what;
    } steps[] = {
        {0, false, int(PadButton::A), 1, "press", "a press"},
        {0, false, int(PadButton::A), 1, "none", "held: no repeat"},
        {1, false, int(PadButton::A), 1, "press", "another controller's own press"},
        {0, false, int(PadButton::A), 0, "none", "released"},
        {0, false, int(PadButton::A), 1, "press", "pressed again"},
        {0, true, int(PadAxis::LeftX), 0.9f, "on", "a push right"},
        {0, true, int(PadAxis::LeftX), 1.0f, "none", "the same push"},
        {0, true, int(PadAxis::LeftX), 0.3f, "none", "not back near the middle"},
        {0, true, int(PadAxis::LeftX), 0.8f, "none", "so no new push"},
        {1, true, int(PadAxis::LeftX), 0.6f, "on", "the other stick pushed on its own"},
        {0, true, int(PadAxis::LeftX), 0.24f, "none", "near the middle"},
        {0, true, int(PadAxis::LeftX), 0.5f, "on", "half the travel is a push"},
        {0, true, int(PadAxis::LeftX), -0.5f, "back", "straight across to the left"},
        {0, true, int(PadAxis::LeftY), 0.4f, "none", "under half the travel"},
        {0, true, int(PadAxis::LeftY), -0.7f, "back", "up, on its own axis"},
        {0, true, int(PadAxis::LeftY), kNaN, "none", "a broken reading"},
        {0, true, int(PadAxis::LeftY), -0.7f, "none", "still the same push"},
        {0, true, int(PadAxis::RightX), 1.0f, "none", "the right stick"},
        {0, true, int(PadAxis::Unknown), 1.0f, "none", "an axis the map has no name for"},
    };
    // One map runs through all the steps, so their order matters. On pad 0, LeftX at 0.9 counts as
    // a push, 0.3 does not end it and so 0.8 sends nothing, 0.24 ends it, and 0.5 counts again.
    // Going straight to -0.5 also counts, since the direction changed. The NaN reading must leave
    // the state alone: the -0.7 after it is still the old push and sends nothing.
    PadMap map;
    for (const auto& s : steps) {
        // For a button, any value other than 0 counts as pressed.
        const auto key = s.axis ? map.Axis(s.pad, PadAxis(s.which), s.value)
                                : map.Button(s.pad, PadButton(s.which), s.value != 0);
        EXPECT_EQ(Meaning(key), s.meaning) << s.what;
    }
}

TEST(PadMap, AControllerGoneIsForgotten) {
    PadMap map;
    map.Button(3, PadButton::A, true);
    map.Axis(3, PadAxis::LeftY, 1.0f);
    // Without this, both checks below would get "none", because the button and the stick would
    // still count as held from the first two calls.
    map.Remove(3);
    // The same index for the next controller starts with nothing held.
    EXPECT_EQ(Meaning(map.Button(3, PadButton::A, true)), "press");
    // Positive LeftY is down, which moves on; the negative values in the steps above are up and
    // move back.
    EXPECT_EQ(Meaning(map.Axis(3, PadAxis::LeftY, 1.0f)), "on");
}

}  // namespace
}  // namespace tp::frontend
