/*
 * Passes a component's named calls and routines to the engine of the object it sits on, which it
 * must have by then, and turns changes of a behaviour's enabled flag into work for the world.
 */
#include "platform/engine/Component.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace tp {

Engine& Component::engine() const { return gameObject_->engine(); }

const TypeInfo* Component::type() const { return engine().registry().Of(*this); }

void Component::Invoke(std::string_view op, float delaySeconds) {
    engine().ScheduleCall(*this, op, delaySeconds);
}

void Component::CancelInvoke(std::string_view op) { engine().CancelCalls(*this, op); }

bool Component::IsInvoking(std::string_view op) const {
    return engine().HasPendingCall(*this, op);
}

void Component::StartRoutine(Routine routine) { engine().StartRoutine(*this, std::move(routine)); }

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    GameObject* go = gameObject();
    // Without a placed object that is active in the hierarchy, only the flag changes and the world
    // is not told.
    if (go == nullptr || !go->placed_ || !go->activeInHierarchy()) return;
    if (enabled)
        engine().world().WakeAndEnable(*this);
    else
        engine().world().DisableBehaviour(*this);
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && gameObject() != nullptr && gameObject()->activeInHierarchy();
}

}  // namespace tp
