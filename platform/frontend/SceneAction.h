#pragma once
// Operations of the running scene that the front end offers the player by name, the way
// widget events call them: the pause screen's way back to the menu is the operation
// "OpenMainMenu" of whichever component of the scene has it.

#include <string_view>

#include "platform/engine/Engine.h"

namespace tp::frontend {

inline constexpr std::string_view kOpenMainMenu = "OpenMainMenu";

// True when an active component of the scene has the operation, taking no argument.
bool HasSceneOperation(const Engine& engine, std::string_view op);
// Calls it on the first such component; false when there is none.
bool CallSceneOperation(Engine& engine, std::string_view op);

}  // namespace tp::frontend
