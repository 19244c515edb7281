#pragma once
// Registers the ad layer's component types.

#include "platform/engine/Reflection.h"

void RegisterAdsTypes(tp::TypeRegistry& registry);
