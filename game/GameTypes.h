#pragma once
// Registers the game's component types: splash, menu and the episodes.

#include "platform/engine/Reflection.h"

void RegisterGameTypes(tp::TypeRegistry& registry);
