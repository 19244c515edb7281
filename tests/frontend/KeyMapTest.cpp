// The player's keys from neutral key codes, and every kind of input event reaching the game.

#include <gtest/gtest.h>

#include "platform/frontend/KeyMap.h"
#include "platform/frontend/PlayerInput.h"
#include "platform/ui/Widgets.h"
#include "tests/support/EngineFixture.h"

namespace tp::frontend {
namespace {

// Spells out what MapKey returns as a short string and compares it with a table, then sends
// pointer, key, text and focus events through PlayerInput::Receive into a running scene. Press
// builds the key events for both tests, and Meaning turns a mapped key into its name, its digit if
// it has one, and its modifiers. The second test is one sequence on one PlayerInput, so each check
// relies on the events received before it.
std::string Meaning(const KeyEvent& e) {
    auto p = MapKey(e);
    if (!p) return "none";
    // Indexed by the numeric value of Key, so the order here must match the enum. A key inserted
    // in the middle would shift the later names, and one past the end would read outside the
    // array.
    const char* names[] = {"tab",        "enter", "space",     "backspace",  "escape",
                           "digit",      "mute",  "subtitles", "volume-up",  "volume-down",
                           "fullscreen", "left",  "right",     "up",         "down",
                           "home",       "end",   "delete",    "select-all", "paste"};
    std::string s = names[static_cast<int>(p->key)];
    // The digit is part of the name, so Keypad4 gives "digit4" and a wrong number fails the
    // comparison.
    if (p->key == Key::Digit) s += std::to_string(p->digit);
    if (p->shift) s += "+shift";
    if (p->ctrl) s += "+ctrl";
    return s;
}

// The flags come in the order shift, repeat, ctrl: Press(KeyCode::A, false, false, true) is
// Ctrl+A, while a lone second true means a held key.
KeyEvent Press(KeyCode code, bool shift = false, bool repeat = false, bool ctrl = false) {
    KeyEvent e;
    e.code = code;
    e.mods.shift = shift;
    e.mods.ctrl = ctrl;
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
        {Press(KeyCode::C), "subtitles"},
        {Press(KeyCode::A), "none"},
        {Press(KeyCode::A, false, false, true), "select-all+ctrl"},
        {Press(KeyCode::V, false, false, true), "paste+ctrl"},
        {Press(KeyCode::M, false, false, true), "none"},  // Ctrl+M is no shortcut of the game's
        {Press(KeyCode::Backspace, false, false, true), "backspace+ctrl"},
        {Press(KeyCode::Left), "left"},
        {Press(KeyCode::Home), "home"},
        {Press(KeyCode::Delete), "delete"},
        {Press(KeyCode::Unknown), "none"},
        // A held key repeats only the editing and arrow keys.
        {Press(KeyCode::Backspace, false, true), "backspace"},
        {Press(KeyCode::Right, false, true), "right"},
        {Press(KeyCode::Enter, false, true), "none"},
        {Press(KeyCode::Digit2, false, true), "none"},
    };
    // The numeric key code is printed on failure because several rows share a meaning, such as the
    // two for "enter".
    for (const auto& c : cases)
        EXPECT_EQ(Meaning(c.key), c.meaning) << static_cast<int>(c.key.code);
}

// A spans x 100 to 300 and y 100 to 180, so the click at (150, 140) lands on it.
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
    // Without a shown field, a digit can press a button, as the modal layer tests do, so an
    // unchanged count shows the shortcut is off.
    input.Receive(Press(KeyCode::Digit1));
    EXPECT_EQ(clicks, 1) << "while a field is shown, digits are typed, never shortcuts";

    // The field took the keyboard when it appeared; composition shows, then commits.
    input.Receive(Press(KeyCode::Tab));
    // The true flag marks text still being composed: it is readable from composing() but must not
    // enter the field yet.
    input.Receive(TextEvent{"ap", true});
    EXPECT_EQ(input.composing(), "ap");
    EXPECT_EQ(Get<ui::InputField>("Field")->text, "");
    // The committed text replaces the composition instead of following it, so the field holds
    // "apple" and not "apapple".
    input.Receive(TextEvent{"apple", false});
    EXPECT_EQ(Get<ui::InputField>("Field")->text, "apple");
    EXPECT_EQ(input.composing(), "");

    // Losing focus must both open the pause screen and stop the engine.
    input.Receive(FocusEvent{false});
    EXPECT_TRUE(input.pauseOpen());
    EXPECT_TRUE(engine.paused());
    input.Receive(FocusEvent{true});
    EXPECT_TRUE(input.pauseOpen()) << "the player resumes, not the regained focus";
}

}  // namespace
}  // namespace tp::frontend
