#pragma once
// The ad networks' screens: a full-screen ad as its network describes it (its heading and
// accent, the network's name, the unit, a test badge, its countdown and, until it may be
// closed, the time left before its close button), and the mediation debugger's table. Their
// close buttons are an overlay menu of their own (see AdOverlay.h).

#include "platform/engine/Engine.h"
#include "platform/frontend/Painter.h"

namespace tp::frontend {

// Paints what the networks show now, if anything.
void PaintAdScreens(Engine& engine, Painter& paint);

}  // namespace tp::frontend
