#pragma once
// The engine: the one object the game and the front ends talk to. It runs the frame loop over
// its parts, each in a file of its own: the scene catalogue (SceneCatalogue), the world of
// objects (World), one timed queue of delayed calls and routines (TimedQueue), the clock
// (GameClock), pause reasons (PauseReasons), services (Services) and hooks (HookList); and it
// holds the trace of what happened.

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Coroutine.h"
#include "platform/engine/GameClock.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HookList.h"
#include "platform/engine/PauseReasons.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneCatalogue.h"
#include "platform/engine/Services.h"
#include "platform/engine/Template.h"
#include "platform/engine/TimedQueue.h"
#include "platform/engine/TraceEvent.h"
#include "platform/engine/World.h"

namespace tp {

class AssetStore;
struct LoadProblem;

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
    const std::vector<SceneEntry>& buildOrder() const { return catalogue_.entries(); }
    // The checked document of a scene of the build order; null for an index outside it.
    const nlohmann::json* sceneDocument(int index) const { return catalogue_.document(index); }

    // Runs the start-up hooks and requests scene 0; it loads at the start of the next frame.
    void Boot();

    // --- scenes --------------------------------------------------------------------------
    // Takes effect at the start of the next frame; a later request in the same frame wins.
    // A bad index is an error line and no load.
    void LoadScene(int index);
    int activeSceneIndex() const { return activeScene_; }
    bool singleScene() const { return catalogue_.single(); }
    long sceneLoadCount() const { return sceneLoads_; }

    // --- objects -------------------------------------------------------------------------
    // A new active object at the end of the scene (or under parent), woken at once.
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr) {
        return world_.CreateObject(std::move(name), parent);
    }
    // The first active object with this name (persistent objects first, then the scene).
    GameObject* Find(std::string_view name) const { return world_.Find(name); }
    void MarkPersistent(GameObject* root) { world_.MarkPersistent(root); }
    // Deferred to the end of the frame, children included; a second request changes nothing.
    void Destroy(GameObject* object) { world_.Destroy(object); }
    void Destroy(Component* component) { world_.Destroy(component); }
    // Clones a template under parent (the scene root when null); returns its root or null.
    GameObject* Instantiate(const TemplateRef& tmpl, GameObject* parent) {
        return world_.Instantiate(tmpl, parent);
    }
    const std::vector<std::unique_ptr<GameObject>>& persistentRoots() const {
        return world_.persistentRoots();
    }
    const std::vector<std::unique_ptr<GameObject>>& sceneRoots() const {
        return world_.sceneRoots();
    }
    // Every object, persistent ones first, each before its children.
    void ForEachObject(const std::function<void(GameObject&)>& fn) const {
        world_.ForEachObject(fn);
    }

    // --- time ----------------------------------------------------------------------------
    // One frame at the given unscaled time (seconds since launch; never earlier than before).
    void RunFrame(double unscaledNow);
    double time() const { return clock_.time(); }                  // game time, stops while paused
    double unscaledTime() const { return clock_.unscaledTime(); }  // since launch, never stops
    float deltaTime() const { return clock_.deltaTime(); }
    long frame() const { return clock_.frame(); }
    void SetPause(std::string_view reason, bool paused) { pause_.Set(reason, paused); }
    bool paused() const { return pause_.any(); }

    // --- scheduler (through Component) ---------------------------------------------------
    bool ScheduleCall(Component& target, std::string_view op, float delay);
    void CancelCalls(Component& target, std::string_view op);
    bool HasPendingCall(const Component& target, std::string_view op) const;
    size_t PendingCallCount(const Component& target, std::string_view op) const;
    size_t pendingCallCount() const { return queue_.callCount(); }
    void StartRoutine(Component& owner, Routine routine);
    void ScheduleResume(std::coroutine_handle<Routine::promise_type> h, float seconds);
    size_t pendingRoutineCount() const { return queue_.routineCount(); }

    // --- trace and services --------------------------------------------------------------
    using TraceSink = std::function<void(const TraceEvent&)>;
    void SetTraceSink(TraceSink sink) { trace_ = std::move(sink); }
    // Hands the event to the sink, stamped with the time of the last frame run.
    void Trace(TraceEvent event) const {
        if (!trace_) return;
        event.time = frame() == 0 ? 0.0 : unscaledTime();
        trace_(event);
    }
    bool tracing() const { return static_cast<bool>(trace_); }

    // One shared object per type, owned by the engine, for the layers above it.
    template <class T>
    T* Service() const {
        return services_.Get<T>();
    }
    template <class T>
    T& SetService(std::shared_ptr<T> service) {
        return services_.Set(std::move(service));
    }

    // Frame hooks run after the updates, every frame, paused or not (front ends, networks).
    // A hook removed while the hooks run runs no more; one added runs from the next frame.
    int AddFrameHook(std::function<void()> hook) { return frameHooks_.Add(std::move(hook)); }
    void RemoveFrameHook(int id) { frameHooks_.Remove(id); }
    // Scene-loaded hooks run once a scene's objects have woken, before its trace line; removed
    // by the id they were given, as frame hooks are.
    int AddSceneLoadedHook(std::function<void()> hook) { return sceneHooks_.Add(std::move(hook)); }
    void RemoveSceneLoadedHook(int id) { sceneHooks_.Remove(id); }

private:
    friend class GameObject;
    friend class Behaviour;
    World& world() { return world_; }
    void ApplyPendingLoad();
    void LoadNow(int index);

    const TypeRegistry& registry_;
    std::filesystem::path contentRoot_;
    std::unique_ptr<AssetStore> assets_;
    SceneCatalogue catalogue_;
    int activeScene_ = -1;
    int pendingLoad_ = -1;
    long sceneLoads_ = 0;
    bool loading_ = false;

    World world_;
    TimedQueue queue_;
    GameClock clock_;
    PauseReasons pause_;

    TraceSink trace_;
    Services services_;
    HookList frameHooks_;
    HookList sceneHooks_;
};

}  // namespace tp
