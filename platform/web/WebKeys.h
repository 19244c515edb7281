#pragma once
// The browser's key codes (KeyboardEvent.code: where the key sits, whatever the layout) as the
// front end's neutral ones.

#include <string_view>

#include "platform/frontend/InputEvent.h"

namespace tp::web {

frontend::KeyCode KeyCodeOf(std::string_view code);

}  // namespace tp::web
