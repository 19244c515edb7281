#pragma once
// The browser's key codes (KeyboardEvent.code: where the key sits, whatever the layout) as the
// front end's neutral ones, and the Gamepad API's standard mapping (its button and axis
// indexes) as the front end's pad inputs.

#include <string_view>

#include "platform/frontend/InputEvent.h"
#include "platform/frontend/PadMap.h"

namespace tp::web {

frontend::KeyCode KeyCodeOf(std::string_view code);
// Gamepad.buttons[index] and Gamepad.axes[index] of a controller in the standard mapping.
frontend::PadButton PadButtonOf(int index);
frontend::PadAxis PadAxisOf(int index);

}  // namespace tp::web
