#pragma once
// Components live on game objects. Behaviours also get the lifecycle notifications:
// wake, enable, start (once, before the first update, in a later frame than the wake),
// update, disable and destroy.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Handle.h"

namespace tp {

class Engine;
class GameObject;
class Routine;
struct TypeInfo;

class Component : public EngineObject {
public:
    ~Component() override = default;

    GameObject* gameObject() const { return gameObject_; }
    Engine& engine() const;
    const TypeInfo* type() const;  // registered type, or nullptr when unregistered

    // One-shot delayed call of one of this component's operations, found by name.
    void Invoke(std::string_view op, float delaySeconds);
    // Cancels every pending delayed call of that name on this component.
    void CancelInvoke(std::string_view op);
    bool IsInvoking(std::string_view op) const;
    // Runs the routine until its first wait; it ends with this component.
    void StartRoutine(Routine routine);

    // Checks that go beyond the scene file itself (files the component needs, say), for lint.
    virtual void Lint(std::vector<std::string>& problems) const { (void)problems; }

private:
    friend class GameObject;
    friend class Engine;
    GameObject* gameObject_ = nullptr;
};

class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class Engine;
    friend class World;
    friend class GameObject;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;        // between enable and disable notifications
    bool startQueued_ = false;
    long wakeFrame_ = 0;
    int updateSlot_ = -1;      // index in the engine's update list while live
};

}  // namespace tp
