/*
 * Keeps an object's components and active state, and tells the world when its effective state
 * changes. That state is true only when the object's own flag and its parent's effective state
 * both are. Before the object is placed, SetActive just records the flag.
 */
#include "platform/engine/GameObject.h"

#include "platform/engine/Engine.h"

namespace tp {

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::Attach(std::unique_ptr<Component> component) {
    // Set before the wake below, so that a waking behaviour can already reach its object.
    component->gameObject_ = this;
    components_.push_back(std::move(component));
    Component* added = components_.back().get();
    // A behaviour added to a live, active object wakes at once.
    if (placed_ && activeInHierarchy_) {
        if (auto* b = dynamic_cast<Behaviour*>(added)) engine_->world().WakeAndEnable(*b);
    }
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (!placed_) return;
    if (!engine_->loading_ && engine_->tracing())
        engine_->Trace(TraceEvent::Of(active ? TraceKind::ObjectOn : TraceKind::ObjectOff, Path()));
    bool parentActive = parent_ == nullptr || parent_->activeInHierarchy_;
    UpdateHierarchyActive(parentActive);
}

void GameObject::UpdateHierarchyActive(bool parentActive) {
    bool now = parentActive && activeSelf_;
    // Switching on a child of an inactive parent ends here, as its effective state stays false.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (now)
        engine_->world().Activate(*this);
    else
        engine_->world().Deactivate(*this);
}

GameObject* GameObject::FindChild(std::string_view name) const {
    for (const auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

std::string GameObject::Path() const {
    if (parent_ == nullptr) return name_;
    return parent_->Path() + "/" + name_;
}

}  // namespace tp
