#pragma once
// The game in real time on the page's animation frames: one engine frame a displayed frame,
// the game paused while the page is hidden, the clips held while the game is paused.

#include "platform/engine/Engine.h"

namespace tp::web {

// Starts playing; returns at once (the page drives the frames). The engine must outlive main.
void PlayInBrowser(Engine& engine);

}  // namespace tp::web
