/*
 * Declares the registration of the episode controllers, which RegisterGameTypes calls.
 */
#pragma once

#include "platform/engine/Reflection.h"

void RegisterEpisodeTypes(tp::TypeRegistry& registry);
