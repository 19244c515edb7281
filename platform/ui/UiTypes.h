#pragma once

#include "platform/engine/Reflection.h"

namespace tp::ui {

// Registers the widget types and their fields for scene files.
void RegisterUiTypes(TypeRegistry& registry);

}  // namespace tp::ui
