/*
 * Finds the active modal layers by walking the object trees depth first, persistent roots before
 * scene roots, so the last one found is the topmost.
 */
#include "platform/ui/ModalBlocker.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace tp::ui {
namespace {

void CollectLayers(GameObject& o, std::vector<GameObject*>& out) {
    // Returning here skips the whole subtree, so a blocker beneath an inactive object does not
    // count.
    if (!o.activeInHierarchy()) return;
    if (o.GetComponent<ModalBlocker>() != nullptr) out.push_back(&o);
    for (const auto& child : o.children()) CollectLayers(*child, out);
}

}  // namespace

std::vector<GameObject*> ModalLayers(const Engine& engine) {
    std::vector<GameObject*> out;
    for (const auto& root : engine.persistentRoots()) CollectLayers(*root, out);
    for (const auto& root : engine.sceneRoots()) CollectLayers(*root, out);
    return out;
}

GameObject* TopModalLayer(const Engine& engine) {
    auto layers = ModalLayers(engine);
    return layers.empty() ? nullptr : layers.back();
}

}  // namespace tp::ui
