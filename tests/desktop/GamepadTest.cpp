// Controllers through synthetic SDL events: the D-pad and the left stick move the focus over
// the game's buttons, A presses, B and Start pause and back out.

#include <gtest/gtest.h>

#include "platform/desktop/Gamepads.h"
#include "platform/frontend/PlayerInput.h"
#include "platform/ui/Widgets.h"
#include "tests/support/EngineFixture.h"

namespace tp::desktop {
namespace {

constexpr const char* kTwoButtons = R"({"name": "q", "objects": [
  {"name": "Canvas", "children": [
    {"name": "Wrong", "components": [{"type": "Rect", "rect": [100, 500, 300, 80]}, {"type": "Button"}]},
    {"name": "Right", "components": [{"type": "Rect", "rect": [600, 500, 300, 80]}, {"type": "Button"}]}]}]})";

SDL_Event Button(Uint8 button) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = button;
    return e;
}

SDL_Event Axis(Uint8 axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = axis;
    e.caxis.value = value;
    return e;
}

class Gamepad : public testing::EngineFixture {
protected:
    Gamepad() {
        Start({kTwoButtons});
        input = std::make_unique<frontend::PlayerInput>(engine);
        input->Refresh();
        for (const char* name : {"Wrong", "Right"})
            Get<ui::Button>(name)->onClick.AddListener([this, name] { pressed.push_back(name); });
    }
    void Send(const SDL_Event& e) {
        if (auto key = pads.Translate(e)) input->Receive(*key);
    }
    Gamepads pads;
    std::unique_ptr<frontend::PlayerInput> input;
    std::vector<std::string> pressed;
};

TEST_F(Gamepad, TheDpadMovesTheFocusAndAPresses) {
    Send(Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT));
    Send(Button(SDL_CONTROLLER_BUTTON_A));
    Send(Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN));
    Send(Button(SDL_CONTROLLER_BUTTON_A));
    Send(Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT));
    Send(Button(SDL_CONTROLLER_BUTTON_A));
    Send(Button(SDL_CONTROLLER_BUTTON_X));  // not mapped
    EXPECT_EQ(pressed, (std::vector<std::string>{"Wrong", "Right", "Wrong"}));
    EXPECT_TRUE(input->focusVisible());
}

TEST_F(Gamepad, TheStickMovesOncePerPush) {
    Send(Axis(SDL_CONTROLLER_AXIS_LEFTX, 30000));
    Send(Axis(SDL_CONTROLLER_AXIS_LEFTX, 32000));  // still the same push
    Send(Axis(SDL_CONTROLLER_AXIS_LEFTX, 12000));  // not back in the middle yet
    Send(Axis(SDL_CONTROLLER_AXIS_LEFTX, 31000));
    Send(Button(SDL_CONTROLLER_BUTTON_A));
    EXPECT_EQ(pressed, std::vector<std::string>{"Wrong"});
    Send(Axis(SDL_CONTROLLER_AXIS_LEFTX, 0));
    Send(Axis(SDL_CONTROLLER_AXIS_LEFTY, 20000));  // down: on to the next
    Send(Button(SDL_CONTROLLER_BUTTON_A));
    Send(Axis(SDL_CONTROLLER_AXIS_RIGHTX, 32000));  // the right stick does nothing
    Send(Button(SDL_CONTROLLER_BUTTON_A));
    EXPECT_EQ(pressed, (std::vector<std::string>{"Wrong", "Right", "Right"}));
}

TEST_F(Gamepad, BAndStartPauseAndBackOut) {
    Send(Button(SDL_CONTROLLER_BUTTON_START));
    EXPECT_TRUE(input->pauseOpen());
    EXPECT_TRUE(engine.paused());
    Send(Button(SDL_CONTROLLER_BUTTON_B));
    EXPECT_FALSE(input->pauseOpen());
    EXPECT_FALSE(engine.paused());
}

TEST_F(Gamepad, DeviceEventsForControllersThatCannotBeOpenedChangeNothing) {
    SDL_Event added{};
    added.type = SDL_CONTROLLERDEVICEADDED;
    added.cdevice.which = 7;
    Send(added);
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    removed.cdevice.which = 7;
    Send(removed);
    EXPECT_EQ(pads.open(), 0u);
    Send(Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN));
    Send(Button(SDL_CONTROLLER_BUTTON_A));
    EXPECT_EQ(pressed, std::vector<std::string>{"Wrong"});
}

}  // namespace
}  // namespace tp::desktop
