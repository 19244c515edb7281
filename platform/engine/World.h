#pragma once
// The world of live objects: the persistent roots and the scene's, each object's activation,
// the behaviours' wake, enable, start, update, disable and destroy notifications, and the
// destruction deferred to the end of a frame.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Template.h"

namespace tp {

class Engine;

class World {
public:
    // Objects are made for this engine, which also gives the frame count and the trace.
    explicit World(Engine& engine);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // --- objects -------------------------------------------------------------------------
    GameObject* CreateObject(std::string name, GameObject* parent);
    GameObject* Find(std::string_view name) const;
    void ForEachObject(const std::function<void(GameObject&)>& fn) const;
    void MarkPersistent(GameObject* root);
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    GameObject* Instantiate(const TemplateRef& tmpl, GameObject* parent);
    const std::vector<std::unique_ptr<GameObject>>& persistentRoots() const { return persistent_; }
    const std::vector<std::unique_ptr<GameObject>>& sceneRoots() const { return scene_; }

    // --- a scene load ----------------------------------------------------------------------
    // Tears down and frees every object of the scene; the persistent ones stay.
    void ClearScene();
    // Places the roots of a freshly built scene (persistent ones among the persistent roots)
    // and activates them, waking their behaviours.
    void PlaceScene(std::vector<std::unique_ptr<GameObject>> roots);
    // Tears down and frees every object, the persistent ones too.
    void ClearAll();

    // --- a frame -------------------------------------------------------------------------
    // Starts the behaviours enabled before this frame that have not started yet.
    void RunStarts();
    void RunUpdates();
    // Destroys what was asked for this frame, and what those destructions ask for.
    void FlushDestroyed();

    // --- lifecycle (from GameObject and Behaviour) ----------------------------------------
    void Activate(GameObject& object);
    void Deactivate(GameObject& object);
    void WakeAndEnable(Behaviour& b);
    void DisableBehaviour(Behaviour& b);

private:
    void PlaceTree(GameObject& root);
    void TearDown(GameObject& object);
    void Unplace(GameObject& object);
    void NotifyDestroy(GameObject& object);
    void TearDownComponent(Component& component);
    void Forget(GameObject& object);
    void Forget(Behaviour& behaviour);
    std::vector<std::unique_ptr<GameObject>>& SiblingsOf(GameObject& object);

    Engine& engine_;
    std::vector<std::unique_ptr<GameObject>> persistent_;
    std::vector<std::unique_ptr<GameObject>> scene_;
    std::vector<Behaviour*> updateList_;
    bool updateListDirty_ = false;
    std::vector<Handle<Behaviour>> startQueue_;
    std::vector<Handle<Behaviour>> startScratch_;
    std::vector<Handle<GameObject>> destroyObjects_;
    std::vector<Handle<Component>> destroyComponents_;
};

}  // namespace tp
