#pragma once
// The engine: the live world of objects, the frame loop, scenes by build index, the scheduler
// of delayed calls and routines, deferred destruction, pause, and the trace of what happened.

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/Coroutine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Template.h"

namespace tp {

class AssetStore;
struct LoadProblem;

struct SceneEntry {
    std::string path;  // relative to the content folder, or as given for --scene
    std::string name;  // the scene's "name"
};

// Marks the problems from `from` on that say `scene` cannot be read at all with where the
// build order lists it: " (listed in BUILD-ORDER at /scenes/INDEX)".
void NoteListedAt(std::vector<LoadProblem>& problems, size_t from, const std::string& scene,
                  const std::string& orderFile, size_t index);

class Engine {
public:
    explicit Engine(const TypeRegistry& registry = TypeRegistry::Global());
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    const TypeRegistry& registry() const { return registry_; }

    // --- content -------------------------------------------------------------------------
    void SetContentRoot(std::filesystem::path root);
    const std::filesystem::path& contentRoot() const { return contentRoot_; }
    AssetStore& assets() { return *assets_; }

    // Reads the build order and checks every scene in it; nothing starts on a problem.
    bool OpenBuildOrder(const std::string& file, std::vector<LoadProblem>& problems);
    // Uses one scene file as the whole build order (its index is shown as "-").
    bool OpenSingleScene(const std::string& file, std::vector<LoadProblem>& problems);
    const std::vector<SceneEntry>& buildOrder() const { return buildOrder_; }
    // The checked document of a scene of the build order; null for an index outside it.
    const nlohmann::json* sceneDocument(int index) const;

    // Runs the start-up hooks and requests scene 0; it loads at the start of the next frame.
    void Boot();

    // --- scenes --------------------------------------------------------------------------
    // Takes effect at the start of the next frame; a later request in the same frame wins.
    // A bad index is an error line and no load.
    void LoadScene(int index);
    int activeSceneIndex() const { return activeScene_; }
    bool singleScene() const { return singleScene_; }
    long sceneLoadCount() const { return sceneLoads_; }

    // --- objects -------------------------------------------------------------------------
    // A new active object at the end of the scene (or under parent), woken at once.
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    // The first active object with this name (persistent objects first, then the scene).
    GameObject* Find(std::string_view name) const;
    void MarkPersistent(GameObject* root);
    // Deferred to the end of the frame, children included; a second request changes nothing.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    // Clones a template under parent (the scene root when null); returns its root or null.
    GameObject* Instantiate(const TemplateRef& tmpl, GameObject* parent);
    const std::vector<std::unique_ptr<GameObject>>& persistentRoots() const { return persistent_; }
    const std::vector<std::unique_ptr<GameObject>>& sceneRoots() const { return scene_; }
    // Every object, persistent ones first, each before its children.
    void ForEachObject(const std::function<void(GameObject&)>& fn) const;

    // --- time ----------------------------------------------------------------------------
    // One frame at the given unscaled time (seconds since launch; never earlier than before).
    void RunFrame(double unscaledNow);
    double time() const { return time_; }              // game time, stops while paused
    double unscaledTime() const { return unscaled_; }  // since launch, never stops
    float deltaTime() const { return delta_; }
    long frame() const { return frame_; }
    void SetPause(std::string_view reason, bool paused);
    bool paused() const { return !pauseReasons_.empty(); }

    // --- scheduler (through Component) ---------------------------------------------------
    bool ScheduleCall(Component& target, std::string_view op, float delay);
    void CancelCalls(Component& target, std::string_view op);
    bool HasPendingCall(const Component& target, std::string_view op) const;
    size_t PendingCallCount(const Component& target, std::string_view op) const;
    size_t pendingCallCount() const { return calls_.size(); }
    void StartRoutine(Component& owner, Routine routine);
    void ScheduleResume(std::coroutine_handle<Routine::promise_type> h, float seconds);
    size_t pendingRoutineCount() const { return waiting_.size(); }

    // --- trace and services --------------------------------------------------------------
    using TraceSink = std::function<void(std::string_view)>;
    void SetTraceSink(TraceSink sink) { trace_ = std::move(sink); }
    void Trace(std::string_view line) const {
        if (trace_) trace_(line);
    }
    bool tracing() const { return static_cast<bool>(trace_); }

    // One shared object per type, owned by the engine, for the layers above it.
    template <class T>
    T* Service() const {
        auto it = services_.find(typeid(T));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    template <class T>
    T& SetService(std::shared_ptr<T> service) {
        T& ref = *service;
        services_[typeid(T)] = std::move(service);
        return ref;
    }

    // Frame hooks run after the updates, every frame, paused or not (front ends, networks).
    int AddFrameHook(std::function<void()> hook);
    void RemoveFrameHook(int id);
    // Scene-loaded hooks run once a scene's objects have woken, before its trace line.
    void AddSceneLoadedHook(std::function<void()> hook) { sceneHooks_.push_back(std::move(hook)); }

private:
    friend class GameObject;
    friend class Behaviour;
    struct DelayedCall {
        Handle<Component> target;
        const OpInfo* op;
        double due;
        long minFrame;
        unsigned long seq;
    };
    struct Waiting {
        std::coroutine_handle<Routine::promise_type> handle;
        double due;
        long minFrame;
        unsigned long seq;
    };

    void ApplyPendingLoad();
    void LoadNow(int index);
    void PlaceTree(GameObject& root, bool parentActive);
    void Activate(GameObject& object);
    void Deactivate(GameObject& object);
    void WakeAndEnable(Behaviour& b);
    void DisableBehaviour(Behaviour& b);
    void RunStarts();
    void RunUpdates();
    void RunCalls();
    void RunRoutines();
    void FlushDestroyed();
    void TearDown(GameObject& object);
    void Unplace(GameObject& object);
    void NotifyDestroy(GameObject& object);
    void TearDownComponent(Component& component);
    void Forget(GameObject& object);
    void Forget(Behaviour& behaviour);
    bool CheckScene(const std::string& path, const std::string& label,
                    std::vector<LoadProblem>& problems);
    std::vector<std::unique_ptr<GameObject>>& SiblingsOf(GameObject& object);

    const TypeRegistry& registry_;
    std::filesystem::path contentRoot_;
    std::unique_ptr<AssetStore> assets_;
    std::vector<SceneEntry> buildOrder_;
    std::vector<std::shared_ptr<const nlohmann::json>> sceneDocs_;
    bool singleScene_ = false;
    int activeScene_ = -1;
    int pendingLoad_ = -1;
    long sceneLoads_ = 0;
    bool loading_ = false;

    std::vector<std::unique_ptr<GameObject>> persistent_;
    std::vector<std::unique_ptr<GameObject>> scene_;
    std::vector<Behaviour*> updateList_;
    bool updateListDirty_ = false;
    std::vector<Handle<Behaviour>> startQueue_;
    std::vector<Handle<Behaviour>> startScratch_;
    std::vector<Handle<GameObject>> destroyObjects_;
    std::vector<Handle<Component>> destroyComponents_;

    std::vector<DelayedCall> calls_;
    std::vector<DelayedCall> callScratch_;
    std::vector<Waiting> waiting_;
    std::vector<Waiting> waitScratch_;
    unsigned long seq_ = 0;

    double unscaled_ = 0;
    double time_ = 0;
    float delta_ = 0;
    long frame_ = 0;
    bool firstFrame_ = true;
    std::vector<std::string> pauseReasons_;

    TraceSink trace_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
    std::vector<std::pair<int, std::function<void()>>> frameHooks_;
    bool hooksDirty_ = false;
    std::vector<std::function<void()>> sceneHooks_;
    int nextHook_ = 1;
};

}  // namespace tp
