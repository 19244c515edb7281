#pragma once
// The game in real time on the page's animation frames: one engine frame a displayed frame,
// drawn on the canvas over the clips; pointer, keys and the text input element in; the game
// paused while the page is hidden, as when a desktop window loses the focus.

#include "platform/engine/Engine.h"

namespace tp::web {

// Starts playing; returns at once (the page drives the frames). The engine must outlive main.
void PlayInBrowser(Engine& engine);

}  // namespace tp::web
