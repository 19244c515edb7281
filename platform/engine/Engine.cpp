#include "platform/engine/Engine.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/engine/FieldCodec.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneFile.h"

namespace tp {

namespace {
constexpr double kTimeEpsilon = 1e-9;
}

Engine::Engine(const TypeRegistry& registry)
    : registry_(registry), assets_(std::make_unique<AssetStore>(*this)) {}

Engine::~Engine() {
    // Objects go first so their destroy notifications still reach live services.
    for (auto* list : {&scene_, &persistent_}) {
        for (auto& root : *list) TearDown(*root);
    }
    scene_.clear();
    persistent_.clear();
    for (auto& w : waiting_) w.handle.destroy();
    waiting_.clear();
    frameHooks_.clear();
    sceneHooks_.clear();
    services_.clear();
}

void Engine::SetContentRoot(std::filesystem::path root) {
    contentRoot_ = std::move(root);
}

// --- content ---------------------------------------------------------------------------------

void NoteListedAt(std::vector<LoadProblem>& problems, size_t from, const std::string& scene,
                  const std::string& orderFile, size_t index) {
    for (size_t i = from; i < problems.size(); ++i)
        if (problems[i].file == scene && problems[i].where.empty())
            problems[i].message +=
                " (listed in " + orderFile + " at /scenes/" + std::to_string(index) + ")";
}

bool Engine::CheckScene(const std::string& path, const std::string& label,
                        std::vector<LoadProblem>& problems) {
    nlohmann::json doc;
    size_t before = problems.size();
    if (!ReadJsonFile(path, label, doc, problems)) return false;
    {
        SceneBuilder builder(*this, label, problems);
        auto dry = builder.BuildScene(doc);  // built detached, then dropped
    }
    if (problems.size() != before) return false;
    std::string name = doc.value("name", std::string());
    buildOrder_.push_back({label, name});
    sceneDocs_.push_back(std::make_shared<const nlohmann::json>(std::move(doc)));
    return true;
}

bool Engine::OpenBuildOrder(const std::string& file, std::vector<LoadProblem>& problems) {
    buildOrder_.clear();
    sceneDocs_.clear();
    singleScene_ = false;
    nlohmann::json order;
    std::string label = (contentRoot_ / file).string();
    if (!ReadJsonFile(label, label, order, problems)) return false;
    if (!order.is_object() || !order.contains("scenes") || !order["scenes"].is_array()) {
        problems.push_back({label, "/scenes", "expected an array of scene file paths"});
        return false;
    }
    if (order["scenes"].empty()) {
        problems.push_back({label, "/scenes", "the build order lists no scene"});
        return false;
    }
    bool ok = true;
    const auto& scenes = order["scenes"];
    for (size_t i = 0; i < scenes.size(); ++i) {
        if (!scenes[i].is_string()) {
            problems.push_back({label, "/scenes/" + std::to_string(i),
                                "expected a scene file path, found " + JsonTypeName(scenes[i])});
            ok = false;
            continue;
        }
        std::string rel = scenes[i].get<std::string>();
        std::string path = (contentRoot_ / rel).string();
        const size_t before = problems.size();
        if (!CheckScene(path, path, problems)) ok = false;
        NoteListedAt(problems, before, path, label, i);
    }
    if (!ok) {
        buildOrder_.clear();
        sceneDocs_.clear();
    }
    return ok;
}

bool Engine::OpenSingleScene(const std::string& file, std::vector<LoadProblem>& problems) {
    buildOrder_.clear();
    sceneDocs_.clear();
    singleScene_ = true;
    return CheckScene(file, file, problems);
}

void Engine::Boot() {
    registry_.RunStartupHooks();
    if (buildOrder_.empty()) {
        Log::Error("no scene to open: the build order is empty");
        return;
    }
    pendingLoad_ = 0;
}

// --- scenes ----------------------------------------------------------------------------------

const nlohmann::json* Engine::sceneDocument(int index) const {
    if (index < 0 || index >= static_cast<int>(sceneDocs_.size())) return nullptr;
    return sceneDocs_[static_cast<size_t>(index)].get();
}

void Engine::LoadScene(int index) {
    if (index < 0 || index >= static_cast<int>(buildOrder_.size())) {
        Log::Error(fmt::format("LoadScene: no scene has build index {} (the build order holds {})",
                               index, buildOrder_.size()));
        return;
    }
    pendingLoad_ = index;
}

void Engine::ApplyPendingLoad() {
    if (pendingLoad_ < 0) return;
    int index = pendingLoad_;
    pendingLoad_ = -1;
    LoadNow(index);
}

void Engine::LoadNow(int index) {
    loading_ = true;
    auto old = std::move(scene_);
    scene_.clear();
    for (auto& root : old) TearDown(*root);
    old.clear();

    std::vector<LoadProblem> problems;
    SceneBuilder builder(*this, buildOrder_[index].path, problems);
    auto roots = builder.BuildScene(*sceneDocs_[index]);
    for (const auto& p : problems) Log::Error(p.Format());

    std::vector<GameObject*> placed;
    for (auto& root : roots) {
        placed.push_back(root.get());
        (root->persistent_ ? persistent_ : scene_).push_back(std::move(root));
    }
    for (GameObject* root : placed) PlaceTree(*root, true);
    for (GameObject* root : placed) root->UpdateHierarchyActive(true);
    activeScene_ = index;
    ++sceneLoads_;
    loading_ = false;
    for (auto& hook : sceneHooks_) hook();
    if (tracing()) {
        std::string idx = singleScene_ ? std::string("-") : std::to_string(index);
        Trace(fmt::format("scene {} {}", idx, buildOrder_[index].name));
    }
}

void Engine::PlaceTree(GameObject& root, bool /*parentActive*/) {
    root.placed_ = true;
    for (auto& child : root.children_) PlaceTree(*child, true);
}

// --- objects ---------------------------------------------------------------------------------

GameObject* Engine::CreateObject(std::string name, GameObject* parent) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = object.get();
    if (parent != nullptr) {
        raw->parent_ = parent;
        parent->children_.push_back(std::move(object));
    } else {
        scene_.push_back(std::move(object));
    }
    raw->placed_ = true;
    raw->UpdateHierarchyActive(parent == nullptr || parent->activeInHierarchy_);
    return raw;
}

namespace {
GameObject* FindIn(const std::vector<std::unique_ptr<GameObject>>& list, std::string_view name) {
    for (const auto& o : list) {
        if (!o->activeInHierarchy()) continue;
        if (o->name() == name) return o.get();
        if (GameObject* found = FindIn(o->children(), name)) return found;
    }
    return nullptr;
}

void Visit(const std::vector<std::unique_ptr<GameObject>>& list,
           const std::function<void(GameObject&)>& fn) {
    for (const auto& o : list) {
        fn(*o);
        Visit(o->children(), fn);
    }
}
}  // namespace

GameObject* Engine::Find(std::string_view name) const {
    if (GameObject* o = FindIn(persistent_, name)) return o;
    return FindIn(scene_, name);
}

void Engine::ForEachObject(const std::function<void(GameObject&)>& fn) const {
    Visit(persistent_, fn);
    Visit(scene_, fn);
}

void Engine::MarkPersistent(GameObject* root) {
    if (root == nullptr || root->persistent_) return;
    if (root->parent_ != nullptr) {
        Log::Warning(fmt::format("only a root object can outlive its scene: {}", root->Path()));
        return;
    }
    auto it = std::find_if(scene_.begin(), scene_.end(),
                           [root](const auto& p) { return p.get() == root; });
    root->persistent_ = true;
    if (it == scene_.end()) return;
    persistent_.push_back(std::move(*it));
    scene_.erase(it);
}

void Engine::Destroy(GameObject* object) {
    if (object == nullptr || object->destroyRequested_) return;
    object->destroyRequested_ = true;
    destroyObjects_.push_back(Handle<GameObject>(object));
}

void Engine::Destroy(Component* component) {
    if (component == nullptr) return;
    for (const auto& h : destroyComponents_)
        if (h.get() == component) return;
    destroyComponents_.push_back(Handle<Component>(component));
}

GameObject* Engine::Instantiate(const TemplateRef& tmpl, GameObject* parent) {
    if (!tmpl) {
        Log::Error("Instantiate: the template is none");
        return nullptr;
    }
    std::vector<LoadProblem> problems;
    SceneBuilder builder(*this, tmpl->path(), problems);
    auto root = builder.BuildObject(tmpl->object());
    if (!root || !problems.empty()) {
        for (const auto& p : problems) Log::Error(p.Format());
        return nullptr;
    }
    GameObject* raw = root.get();
    raw->persistent_ = false;
    if (parent != nullptr) {
        raw->parent_ = parent;
        parent->children_.push_back(std::move(root));
    } else {
        scene_.push_back(std::move(root));
    }
    PlaceTree(*raw, true);
    if (tracing()) Trace("new " + raw->Path());
    raw->UpdateHierarchyActive(parent == nullptr || parent->activeInHierarchy_);
    return raw;
}

std::vector<std::unique_ptr<GameObject>>& Engine::SiblingsOf(GameObject& object) {
    if (object.parent_ != nullptr) return object.parent_->children_;
    return object.persistent_ ? persistent_ : scene_;
}

// --- lifecycle -------------------------------------------------------------------------------

void Engine::Activate(GameObject& object) {
    for (size_t i = 0; i < object.components_.size(); ++i) {
        if (!object.activeInHierarchy_) return;  // a wake may deactivate its own object
        if (auto* b = dynamic_cast<Behaviour*>(object.components_[i].get())) WakeAndEnable(*b);
    }
    for (size_t i = 0; i < object.children_.size(); ++i) {
        if (!object.activeInHierarchy_) return;
        object.children_[i]->UpdateHierarchyActive(true);
    }
}

void Engine::Deactivate(GameObject& object) {
    for (size_t i = 0; i < object.components_.size(); ++i) {
        if (auto* b = dynamic_cast<Behaviour*>(object.components_[i].get())) DisableBehaviour(*b);
    }
    for (size_t i = 0; i < object.children_.size(); ++i)
        object.children_[i]->UpdateHierarchyActive(false);
}

void Engine::WakeAndEnable(Behaviour& b) {
    if (!b.awoken_) {
        b.awoken_ = true;
        b.wakeFrame_ = frame_;
        b.Awake();
    }
    if (!b.enabled_ || b.live_ || !b.gameObject()->activeInHierarchy_) return;
    b.live_ = true;
    b.updateSlot_ = static_cast<int>(updateList_.size());
    updateList_.push_back(&b);
    if (!b.started_ && !b.startQueued_) {
        b.startQueued_ = true;
        startQueue_.push_back(Handle<Behaviour>(&b));
    }
    b.OnEnable();
}

void Engine::DisableBehaviour(Behaviour& b) {
    if (!b.live_) return;
    Forget(b);
    b.OnDisable();
}

void Engine::RunStarts() {
    if (startQueue_.empty()) return;
    startScratch_.swap(startQueue_);
    for (auto& h : startScratch_) {
        Behaviour* b = h.get();
        if (b == nullptr) continue;
        if (!b->live_ || b->started_) {
            b->startQueued_ = false;
            continue;
        }
        if (b->wakeFrame_ >= frame_) {  // woken this frame: starts in the next one
            startQueue_.push_back(h);
            continue;
        }
        b->startQueued_ = false;
        b->started_ = true;
        b->Start();
    }
    startScratch_.clear();
}

void Engine::RunUpdates() {
    const size_t n = updateList_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = updateList_[i];
        if (b != nullptr && b->started_) b->Update();
    }
    if (!updateListDirty_) return;
    updateListDirty_ = false;
    size_t out = 0;
    for (size_t i = 0; i < updateList_.size(); ++i) {
        Behaviour* b = updateList_[i];
        if (b == nullptr) continue;
        b->updateSlot_ = static_cast<int>(out);
        updateList_[out++] = b;
    }
    updateList_.resize(out);
}

void Engine::Unplace(GameObject& object) {
    object.placed_ = false;
    for (auto& child : object.children_) Unplace(*child);
}

void Engine::NotifyDestroy(GameObject& object) {
    for (size_t i = 0; i < object.components_.size(); ++i) {
        if (auto* b = dynamic_cast<Behaviour*>(object.components_[i].get())) {
            if (b->awoken_) {
                b->awoken_ = false;
                b->OnDestroy();
            }
        }
    }
    for (size_t i = 0; i < object.children_.size(); ++i) NotifyDestroy(*object.children_[i]);
}

void Engine::TearDown(GameObject& object) {
    // Unplaced first: whatever the disable and destroy notifications do to these objects
    // no longer wakes or enables anything.
    Unplace(object);
    if (object.activeInHierarchy_) {
        object.activeInHierarchy_ = false;
        Deactivate(object);
    }
    NotifyDestroy(object);
    Forget(object);
}

void Engine::Forget(GameObject& object) {
    for (auto& c : object.components_)
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) Forget(*b);
    for (auto& child : object.children_) Forget(*child);
}

void Engine::Forget(Behaviour& b) {
    if (!b.live_) return;
    b.live_ = false;
    if (b.updateSlot_ >= 0 && b.updateSlot_ < static_cast<int>(updateList_.size()))
        updateList_[b.updateSlot_] = nullptr;
    b.updateSlot_ = -1;
    updateListDirty_ = true;
}

void Engine::TearDownComponent(Component& component) {
    if (auto* b = dynamic_cast<Behaviour*>(&component)) {
        DisableBehaviour(*b);
        if (b->awoken_) {
            b->awoken_ = false;
            b->OnDestroy();
        }
        Forget(*b);  // in case the destroy notification enabled it again
    }
}

void Engine::FlushDestroyed() {
    // A destroy notification may ask for more destruction; it happens in this same pass.
    while (!destroyComponents_.empty() || !destroyObjects_.empty()) {
        auto components = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& h : components) {
            Component* c = h.get();
            if (c == nullptr) continue;
            TearDownComponent(*c);
            auto& list = c->gameObject()->components_;
            std::erase_if(list, [c](const auto& p) { return p.get() == c; });
        }
        auto objects = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (auto& h : objects) {
            GameObject* o = h.get();
            if (o == nullptr) continue;  // went with an ancestor
            if (tracing()) Trace("destroy " + o->Path());
            TearDown(*o);
            auto& siblings = SiblingsOf(*o);
            auto it = std::find_if(siblings.begin(), siblings.end(),
                                   [o](const auto& p) { return p.get() == o; });
            if (it == siblings.end()) continue;
            std::unique_ptr<GameObject> doomed = std::move(*it);
            siblings.erase(it);
        }
    }
}

// --- time ------------------------------------------------------------------------------------

void Engine::RunFrame(double unscaledNow) {
    double delta = 0;
    if (firstFrame_) {
        firstFrame_ = false;
    } else {
        delta = std::max(0.0, unscaledNow - unscaled_);
    }
    unscaled_ = std::max(unscaled_, unscaledNow);
    ++frame_;
    const bool isPaused = paused();
    if (!isPaused) time_ += delta;
    delta_ = isPaused ? 0.0f : static_cast<float>(delta);

    ApplyPendingLoad();
    RunStarts();
    RunUpdates();
    if (!paused()) {
        RunCalls();
        RunRoutines();
    }
    for (size_t i = 0; i < frameHooks_.size(); ++i) {
        if (frameHooks_[i].second) frameHooks_[i].second();
    }
    if (hooksDirty_) {
        hooksDirty_ = false;
        std::erase_if(frameHooks_, [](const auto& h) { return !h.second; });
    }
    FlushDestroyed();
}

void Engine::SetPause(std::string_view reason, bool paused) {
    auto it = std::find(pauseReasons_.begin(), pauseReasons_.end(), reason);
    if (paused && it == pauseReasons_.end()) pauseReasons_.emplace_back(reason);
    if (!paused && it != pauseReasons_.end()) pauseReasons_.erase(it);
}

int Engine::AddFrameHook(std::function<void()> hook) {
    int id = nextHook_++;
    frameHooks_.emplace_back(id, std::move(hook));
    return id;
}

void Engine::RemoveFrameHook(int id) {
    for (auto& h : frameHooks_) {
        if (h.first == id) {
            h.second = nullptr;
            hooksDirty_ = true;
        }
    }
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
    double seconds = delay > 0 ? static_cast<double>(delay) : 0.0;
    calls_.push_back({Handle<Component>(&target), info, time_ + seconds, frame_ + 1, seq_++});
    return true;
}

void Engine::CancelCalls(Component& target, std::string_view op) {
    const TypeInfo* type = registry_.Of(target);
    if (type == nullptr || type->FindOp(op) == nullptr) {
        Log::Error(fmt::format("CancelInvoke: {} has no operation named '{}'",
                               TypeNameOf(registry_, target), op));
        return;
    }
    std::erase_if(calls_, [&](const DelayedCall& c) {
        return c.target.get() == &target && c.op->name == op;
    });
}

bool Engine::HasPendingCall(const Component& target, std::string_view op) const {
    for (const auto& c : calls_)
        if (c.target.get() == &target && c.op->name == op) return true;
    return false;
}

size_t Engine::PendingCallCount(const Component& target, std::string_view op) const {
    return static_cast<size_t>(std::count_if(
        calls_.begin(), calls_.end(),
        [&](const DelayedCall& c) { return c.target.get() == &target && c.op->name == op; }));
}

void Engine::RunCalls() {
    if (calls_.empty()) return;
    callScratch_.clear();
    size_t keep = 0;
    for (size_t i = 0; i < calls_.size(); ++i) {
        DelayedCall& c = calls_[i];
        if (!c.target) continue;  // ended with its component
        if (frame_ >= c.minFrame && time_ + kTimeEpsilon >= c.due)
            callScratch_.push_back(std::move(c));
        else
            calls_[keep++] = std::move(c);
    }
    calls_.resize(keep);
    std::sort(callScratch_.begin(), callScratch_.end(), [](const auto& a, const auto& b) {
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    for (auto& c : callScratch_) {
        if (Component* target = c.target.get()) c.op->call(*target, Arg{});
    }
    callScratch_.clear();
}

void Engine::StartRoutine(Component& owner, Routine routine) {
    auto h = routine.release();
    if (!h) return;
    h.promise().engine = this;
    h.promise().owner = Handle<Component>(&owner);
    h.resume();
    if (h.done()) h.destroy();
}

void Engine::ScheduleResume(std::coroutine_handle<Routine::promise_type> h, float seconds) {
    double s = seconds > 0 ? static_cast<double>(seconds) : 0.0;
    waiting_.push_back({h, time_ + s, frame_ + 1, seq_++});
}

void Engine::RunRoutines() {
    if (waiting_.empty()) return;
    waitScratch_.clear();
    size_t keep = 0;
    for (size_t i = 0; i < waiting_.size(); ++i) {
        Waiting& w = waiting_[i];
        if (!w.handle.promise().owner) {
            w.handle.destroy();  // ended with its component
            continue;
        }
        if (frame_ >= w.minFrame && time_ + kTimeEpsilon >= w.due)
            waitScratch_.push_back(w);
        else
            waiting_[keep++] = w;
    }
    waiting_.resize(keep);
    std::sort(waitScratch_.begin(), waitScratch_.end(), [](const auto& a, const auto& b) {
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    for (auto& w : waitScratch_) {
        if (!w.handle.promise().owner) {
            w.handle.destroy();
            continue;
        }
        w.handle.resume();
        if (w.handle.done()) w.handle.destroy();
    }
    waitScratch_.clear();
}

void WaitSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    h.promise().engine->ScheduleResume(h, seconds);
}

}  // namespace tp
