#pragma once
// The game's widgets as the player sees them: images, buttons (hovered, pressed, focused, or
// unable to take a press), text fields with their text, placeholder, caret and the part an
// input method is composing, and labels.

#include "platform/engine/GameObject.h"
#include "platform/frontend/Painter.h"
#include "platform/frontend/PlayerInput.h"

namespace tp::frontend {

// Paints the object and its children, in order, when it is active. `input` gives hover, press,
// focus and editing; null draws every widget at rest.
void PaintWidgets(const GameObject& object, Painter& paint, const PlayerInput* input, double now);

}  // namespace tp::frontend
