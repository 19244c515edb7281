// Controllers through synthetic SDL events: the D-pad and the left stick move the focus over
// the game's buttons, A presses, B and Start pause and back out. The browser's standard mapping
// is checked against the same table, so both read a controller alike.

#include <gtest/gtest.h>

#include "platform/desktop/Gamepads.h"
#include "platform/frontend/PlayerInput.h"
#include "platform/ui/Widgets.h"
#include "platform/web/WebKeys.h"
#include "tests/support/EngineFixture.h"

namespace tp::desktop {
namespace {

constexpr const char* kTwoButtons = R"({"name": "q", "objects": [
  {"name": "Canvas", "children": [
    {"name": "Wrong", "components": [{"type": "Rect", "rect": [100, 500, 300, 80]}, {"type": "Button"}]},
    {"name": "Right", "components": [{"type": "Rect", "rect": [600, 500, 300, 80]}, {"type": "Button"}]}]}]})";

SDL_Event Button(Uint8 button, bool down = true) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = button;
    return e;
}

// Each button and axis as SDL and as the Gamepad API's standard mapping name it, and what the
// pad map makes of it.
TEST(GamepadTranslation, SdlAndTheStandardMappingReadAControllerAlike) {
    using frontend::PadAxis;
    using frontend::PadButton;
    struct ButtonCase {
        Uint8 sdl;
        int standard;
        PadButton button;
    } buttons[] = {
        {SDL_CONTROLLER_BUTTON_A, 0, PadButton::A},
        {SDL_CONTROLLER_BUTTON_B, 1, PadButton::B},
        {SDL_CONTROLLER_BUTTON_X, 2, PadButton::X},
        {SDL_CONTROLLER_BUTTON_Y, 3, PadButton::Y},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 4, PadButton::LeftShoulder},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 5, PadButton::RightShoulder},
        {SDL_CONTROLLER_BUTTON_BACK, 8, PadButton::Back},
        {SDL_CONTROLLER_BUTTON_START, 9, PadButton::Start},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, 10, PadButton::LeftStick},
        {SDL_CONTROLLER_BUTTON_RIGHTSTICK, 11, PadButton::RightStick},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, 12, PadButton::DpadUp},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 13, PadButton::DpadDown},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 14, PadButton::DpadLeft},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 15, PadButton::DpadRight},
        {SDL_CONTROLLER_BUTTON_GUIDE, 16, PadButton::Guide},
        {static_cast<Uint8>(SDL_CONTROLLER_BUTTON_INVALID), -1, PadButton::Unknown},
        {SDL_CONTROLLER_BUTTON_MAX, 17, PadButton::Unknown},
    };
    for (const auto& c : buttons) {
        EXPECT_EQ(PadButtonOf(c.sdl), c.button) << "SDL button " << int(c.sdl);
        EXPECT_EQ(web::PadButtonOf(c.standard), c.button) << "standard button " << c.standard;
    }
    // The triggers are buttons in the standard mapping and axes in SDL's; neither moves.
    EXPECT_EQ(web::PadButtonOf(6), PadButton::LeftTrigger);
    EXPECT_EQ(web::PadButtonOf(7), PadButton::RightTrigger);
    struct AxisCase {
        Uint8 sdl;
        int standard;
        PadAxis axis;
    } axes[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, 0, PadAxis::LeftX},
        {SDL_CONTROLLER_AXIS_LEFTY, 1, PadAxis::LeftY},
        {SDL_CONTROLLER_AXIS_RIGHTX, 2, PadAxis::RightX},
        {SDL_CONTROLLER_AXIS_RIGHTY, 3, PadAxis::RightY},
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 4, PadAxis::Unknown},
    };
    for (const auto& c : axes) {
        EXPECT_EQ(PadAxisOf(c.sdl), c.axis) << "SDL axis " << int(c.sdl);
        EXPECT_EQ(web::PadAxisOf(c.standard), c.axis) << "standard axis " << c.standard;
    }
    // SDL's full travel is the browser's -1 to 1, and its half way the map's push.
    EXPECT_EQ(PadAxisValue(-32768), -1.0f);
    EXPECT_EQ(PadAxisValue(16384), frontend::PadMap::kPushed);
    EXPECT_EQ(PadAxisValue(8192), frontend::PadMap::kReleased);
}

SDL_Event Axis(Uint8 axis, Sint16 value, SDL_JoystickID controller = 0) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = controller;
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
    // A button pressed and let go, as SDL reports it.
    void Tap(Uint8 button) {
        Send(Button(button));
        Send(Button(button, false));
    }
    Gamepads pads;
    std::unique_ptr<frontend::PlayerInput> input;
    std::vector<std::string> pressed;
};

TEST_F(Gamepad, TheDpadMovesTheFocusAndAPresses) {
    Tap(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    Tap(SDL_CONTROLLER_BUTTON_A);
    Tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    Tap(SDL_CONTROLLER_BUTTON_A);
    Tap(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    Tap(SDL_CONTROLLER_BUTTON_A);
    Tap(SDL_CONTROLLER_BUTTON_X);  // not mapped
    EXPECT_EQ(pressed, (std::vector<std::string>{"Wrong", "Right", "Wrong"}));
    EXPECT_TRUE(input->focusVisible());
}

TEST_F(Gamepad, TheStickMovesOncePerPush) {
    Send(Axis(SDL_CONTROLLER_AXIS_LEFTX, 30000));
    Send(Axis(SDL_CONTROLLER_AXIS_LEFTX, 32000));  // still the same push
    Send(Axis(SDL_CONTROLLER_AXIS_LEFTX, 12000));  // not back in the middle yet
    Send(Axis(SDL_CONTROLLER_AXIS_LEFTX, 31000));
    Tap(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(pressed, std::vector<std::string>{"Wrong"});
    Send(Axis(SDL_CONTROLLER_AXIS_LEFTX, 0));
    Send(Axis(SDL_CONTROLLER_AXIS_LEFTY, 20000));  // down: on to the next
    Tap(SDL_CONTROLLER_BUTTON_A);
    Send(Axis(SDL_CONTROLLER_AXIS_RIGHTX, 32000));  // the right stick does nothing
    Tap(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(pressed, (std::vector<std::string>{"Wrong", "Right", "Right"}));
}

TEST_F(Gamepad, EachControllersStickCountsOnItsOwnAndAHeldButtonOnce) {
    Send(Axis(SDL_CONTROLLER_AXIS_LEFTX, 30000, 0));
    Send(Axis(SDL_CONTROLLER_AXIS_LEFTX, 30000, 1));  // a second controller, pushed too
    Send(Button(SDL_CONTROLLER_BUTTON_A));
    Send(Button(SDL_CONTROLLER_BUTTON_A));  // no release between: still the same press
    EXPECT_EQ(pressed, std::vector<std::string>{"Right"});
}

TEST_F(Gamepad, BAndStartPauseAndBackOut) {
    Tap(SDL_CONTROLLER_BUTTON_START);
    EXPECT_TRUE(input->pauseOpen());
    EXPECT_TRUE(engine.paused());
    Tap(SDL_CONTROLLER_BUTTON_B);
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
    Tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    Tap(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(pressed, std::vector<std::string>{"Wrong"});
}

}  // namespace
}  // namespace tp::desktop
