// The player's keys from neutral key codes, and every kind of input event reaching the game.

#include <gtest/gtest.h>

#include "platform/frontend/KeyMap.h"
#include "platform/frontend/PlayerInput.h"
#include "platform/ui/Widgets.h"
#include "tests/support/EngineFixture.h"

namespace tp::frontend {
namespace {

std::string Meaning(const KeyEvent& e) {
    auto p = MapKey(e);
    if (!p) return "none";
    const char* names[] = {"tab",   "enter", "space",     "backspace",   "escape",
                           "digit", "mute",  "volume-up", "volume-down", "fullscreen"};
    std::string s = names[static_cast<int>(p->key)];
    if (p->key == Key::Digit) s += std::to_string(p->digit);
    if (p->shift) s += "+shift";
    return s;
}

KeyEvent Press(KeyCode code, bool shift = false, bool repeat = false) {
    KeyEvent e;
    e.code = code;
    e.mods.shift = shift;
    e.repeat = repeat;
    return e;
}

TEST(KeyMap, EachKeyMeansWhatThePlayerExpects) {
    struct Case {
        KeyEvent key;
        const char* meaning;
    } cases[] = {
        {Press(KeyCode::Tab, true), "tab+shift"},
        {Press(KeyCode::Enter), "enter"},
        {Press(KeyCode::KeypadEnter), "enter"},
        {Press(KeyCode::Space), "space"},
        {Press(KeyCode::Escape), "escape"},
        {Press(KeyCode::Back), "escape"},
        {Press(KeyCode::Digit1), "digit1"},
        {Press(KeyCode::Digit9), "digit9"},
        {Press(KeyCode::Keypad4), "digit4"},
        {Press(KeyCode::Digit0), "none"},  // answers count from 1
        {Press(KeyCode::Keypad0), "none"},
        {Press(KeyCode::M), "mute"},
        {Press(KeyCode::Plus), "volume-up"},
        {Press(KeyCode::Equals), "volume-up"},  // + without Shift
        {Press(KeyCode::KeypadMinus), "volume-down"},
        {Press(KeyCode::F11), "fullscreen"},
        {Press(KeyCode::A), "none"},
        {Press(KeyCode::Left), "none"},
        {Press(KeyCode::Unknown), "none"},
        // A held key repeats only Backspace.
        {Press(KeyCode::Backspace, false, true), "backspace"},
        {Press(KeyCode::Enter, false, true), "none"},
        {Press(KeyCode::Digit2, false, true), "none"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Meaning(c.key), c.meaning) << static_cast<int>(c.key.code);
}

constexpr const char* kScene = R"({"name": "s", "objects": [
  {"name": "Canvas", "children": [
    {"name": "A", "components": [{"type": "Rect", "rect": [100, 100, 200, 80]}, {"type": "Button"}]},
    {"name": "Field", "components": [{"type": "Rect", "rect": [100, 400, 400, 70]},
                                     {"type": "InputField"}]}]}]})";

class Events : public testing::EngineFixture {};

TEST_F(Events, EveryKindOfEventReachesTheGame) {
    Start({kScene});
    PlayerInput input(engine);
    input.Refresh();
    int clicks = 0;
    Get<ui::Button>("A")->onClick.AddListener([&] { ++clicks; });

    input.Receive(PointerEvent{PointerPhase::Down, 150, 140});
    input.Receive(PointerEvent{PointerPhase::Up, 150, 140});
    EXPECT_EQ(clicks, 1);
    input.Receive(Press(KeyCode::Digit1));
    EXPECT_EQ(clicks, 2);

    // The field took the keyboard when it appeared; composition shows, then commits.
    input.Receive(Press(KeyCode::Tab));
    input.Receive(TextEvent{"ap", true});
    EXPECT_EQ(input.composing(), "ap");
    EXPECT_EQ(Get<ui::InputField>("Field")->text, "");
    input.Receive(TextEvent{"apple", false});
    EXPECT_EQ(Get<ui::InputField>("Field")->text, "apple");
    EXPECT_EQ(input.composing(), "");

    input.Receive(FocusEvent{false});
    EXPECT_TRUE(input.pauseOpen());
    EXPECT_TRUE(engine.paused());
    input.Receive(FocusEvent{true});
    EXPECT_TRUE(input.pauseOpen()) << "the player resumes, not the regained focus";
}

}  // namespace
}  // namespace tp::frontend
