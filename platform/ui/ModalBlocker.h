#pragma once
// Marks an object as a modal layer: while it is the topmost active one, only the widgets in its
// own subtree can be pointed at or focused, so what lies beneath (the screen, or another layer)
// takes no input. It draws nothing itself; a layer shades what it covers with an Image.

#include <vector>

#include "platform/engine/Component.h"

namespace tp {
class Engine;
class GameObject;
}  // namespace tp

namespace tp::ui {

class ModalBlocker : public Component {};

// The objects of the active modal layers in drawing order (persistent objects first, then the
// scene, each object before its children): the last is the topmost.
std::vector<GameObject*> ModalLayers(const Engine& engine);

// The topmost active modal layer; null when there is none.
GameObject* TopModalLayer(const Engine& engine);

}  // namespace tp::ui
