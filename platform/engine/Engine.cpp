/*
 * Runs the game frame by frame and ties the catalogue, world, clock, queue and hooks together.
 * Content is opened first, Boot then requests scene 0, and RunFrame steps the clock, carries out a
 * waiting load, then goes through starts, updates, due calls, frame hooks and destruction in that
 * order. Loads wait in pendingLoad_, where -1 means none. Delayed calls and waiting routines share
 * one queue, entered with a due time and a frame number.
 */
#include "platform/engine/Engine.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/SceneFile.h"

namespace tp {

Engine::Engine(const TypeRegistry& registry)
    : registry_(registry),
      assets_(std::make_unique<AssetStore>(*this)),
      catalogue_(*this),
      world_(*this) {}

Engine::~Engine() {
    // Objects go first so their destroy notifications still reach live services.
    world_.ClearAll();
    queue_.Clear();
    frameHooks_.Clear();
    sceneHooks_.Clear();
    services_.Clear();
}

// --- content ---------------------------------------------------------------------------------

void Engine::SetContentRoot(std::filesystem::path root) {
    contentRoot_ = std::move(root);
}

bool Engine::OpenBuildOrder(const std::string& file, std::vector<LoadProblem>& problems) {
    return catalogue_.OpenBuildOrder(contentRoot_, file, problems);
}

bool Engine::OpenSingleScene(const std::string& file, std::vector<LoadProblem>& problems) {
    return catalogue_.OpenSingleScene(file, problems);
}

void Engine::Boot() {
    registry_.RunStartupHooks();
    if (catalogue_.size() == 0) {
        Log::Error("no scene to open: the build order is empty");
        return;
    }
    // Set after the start-up hooks, so scene 0 replaces a load that one of them requested.
    pendingLoad_ = 0;
}

// --- scenes ----------------------------------------------------------------------------------

void Engine::LoadScene(int index) {
    if (index < 0 || index >= catalogue_.size()) {
        Log::Error(fmt::format("LoadScene: no scene has build index {} (the build order holds {})",
                               index, catalogue_.size()));
        return;
    }
    pendingLoad_ = index;
}

void Engine::ApplyPendingLoad() {
    if (pendingLoad_ < 0) return;
    int index = pendingLoad_;
    // Cleared before the load: a LoadScene made while the new scene is being set up then stays
    // pending for the next frame.
    pendingLoad_ = -1;
    LoadNow(index);
}

void Engine::LoadNow(int index) {
    loading_ = true;
    world_.ClearScene();

    std::vector<LoadProblem> problems;
    SceneBuilder builder(*this, catalogue_.entries()[index].path, problems);
    auto roots = builder.BuildScene(*catalogue_.document(index));
    // Problems are logged but do not stop the load; the roots the builder returned are placed all
    // the same.
    for (const auto& p : problems) Log::Error(p.Format());

    world_.PlaceScene(std::move(roots));
    // Changed only after the placing, so code that runs during PlaceScene still reads the former
    // index, -1 on the first load.
    activeScene_ = index;
    ++sceneLoads_;
    loading_ = false;
    sceneHooks_.Run();
    if (tracing())
        Trace(TraceEvent::SceneLoaded(catalogue_.single() ? -1 : index,
                                      catalogue_.entries()[index].name));
}

// --- the frame -------------------------------------------------------------------------------

void Engine::RunFrame(double unscaledNow) {
    clock_.Step(unscaledNow, paused());
    ApplyPendingLoad();
    world_.RunStarts();
    world_.RunUpdates();
    // Pause is asked again here: one set during the updates holds back this frame's due calls,
    // although the clock has already stepped unpaused.
    if (!paused()) queue_.RunDue(clock_.time(), clock_.frame());
    frameHooks_.Run();
    world_.FlushDestroyed();
}

// --- scheduler -------------------------------------------------------------------------------

namespace {
std::string TypeNameOf(const TypeRegistry& registry, const Component& c) {
    const TypeInfo* t = registry.Of(c);
    return t ? t->name : std::string("an unregistered component");
}
}  // namespace

bool Engine::ScheduleCall(Component& target, std::string_view op, float delay) {
    const TypeInfo* type = registry_.Of(target);
    const OpInfo* info = type ? type->FindOp(op) : nullptr;
    if (info == nullptr) {
        Log::Error(fmt::format("Invoke: {} has no operation named '{}'",
                               TypeNameOf(registry_, target), op));
        return false;
    }
    if (info->arg != ArgKind::None) {
        Log::Error(fmt::format("Invoke: {}.{} takes an argument, and a delayed call passes none",
                               type->name, op));
        return false;
    }
    // A negative or NaN delay fails the comparison and counts as 0.
    double seconds = delay > 0 ? static_cast<double>(delay) : 0.0;
    // With time 10.0 and frame 600, a delay of 0 is queued for 10.0 with frame 601, and a delay of
    // 2.5 for 12.5 with the same frame.
    queue_.AddCall(target, *info, time() + seconds, frame() + 1);
    return true;
}

void Engine::CancelCalls(Component& target, std::string_view op) {
    const TypeInfo* type = registry_.Of(target);
    if (type == nullptr || type->FindOp(op) == nullptr) {
        Log::Error(fmt::format("CancelInvoke: {} has no operation named '{}'",
                               TypeNameOf(registry_, target), op));
        return;
    }
    queue_.CancelCalls(target, op);
}

bool Engine::HasPendingCall(const Component& target, std::string_view op) const {
    return queue_.CallCount(target, op) > 0;
}

size_t Engine::PendingCallCount(const Component& target, std::string_view op) const {
    return queue_.CallCount(target, op);
}

void Engine::StartRoutine(Component& owner, Routine routine) {
    auto h = routine.release();
    if (!h) return;
    // Engine and owner go in before the resume, because a WaitSeconds reached in the body finds
    // the engine through the promise.
    h.promise().engine = this;
    h.promise().owner = Handle<Component>(&owner);
    h.resume();
    // A routine that ended without waiting is freed at once; one stopped at a WaitSeconds has its
    // handle in the queue.
    if (h.done()) h.destroy();
}

void Engine::ScheduleResume(std::coroutine_handle<Routine::promise_type> h, float seconds) {
    double s = seconds > 0 ? static_cast<double>(seconds) : 0.0;
    queue_.AddResume(h, time() + s, frame() + 1);
}

void WaitSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    h.promise().engine->ScheduleResume(h, seconds);
}

}  // namespace tp
