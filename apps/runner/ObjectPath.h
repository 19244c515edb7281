#pragma once
// Finding objects by a path that matches the end of their full path.

#include <string_view>

#include "platform/engine/Engine.h"

namespace tp::runner {

// Persistent objects first, then the scene, in scene order; the first active match, else the
// first match, else null.
GameObject* FindByPathSuffix(const Engine& engine, std::string_view path);

}  // namespace tp::runner
