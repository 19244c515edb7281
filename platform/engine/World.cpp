/*
 * Owns the live object trees and drives their behaviours through wake, enable, start, update,
 * disable and destroy. Roots sit in persistent_ or scene_, children in their parent, and new trees
 * are linked and marked placed before activation runs any notification. Enabled behaviours go into
 * updateList_ as raw pointers and into startQueue_ as handles until started. Destroy only queues a
 * request; FlushDestroyed later notifies, unlinks and frees. Because notifications can call back
 * into the world, loops here use indices, swapped-out lists or flags set before the call.
 */
#include "platform/engine/World.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneFile.h"

namespace tp {

World::World(Engine& engine) : engine_(engine) {}

World::~World() = default;

// --- objects ---------------------------------------------------------------------------------

GameObject* World::CreateObject(std::string name, GameObject* parent) {
    auto object = std::make_unique<GameObject>(engine_, std::move(name));
    GameObject* raw = object.get();
    if (parent != nullptr) {
        raw->parent_ = parent;
        parent->children_.push_back(std::move(object));
    } else {
        scene_.push_back(std::move(object));
    }
    // Linked and placed before activation, so code run by the activation finds the object already
    // in its list.
    raw->placed_ = true;
    raw->UpdateHierarchyActive(parent == nullptr || parent->activeInHierarchy_);
    return raw;
}

namespace {
GameObject* FindIn(const std::vector<std::unique_ptr<GameObject>>& list, std::string_view name) {
    for (const auto& o : list) {
        // An inactive object hides its whole subtree from the search. Otherwise the order is depth
        // first, an object before its children, and the first match wins.
        if (!o->activeInHierarchy()) continue;
        if (o->name() == name) return o.get();
        if (GameObject* found = FindIn(o->children(), name)) return found;
    }
    return nullptr;
}

void Visit(const std::vector<std::unique_ptr<GameObject>>& list,
           const std::function<void(GameObject&)>& fn) {
    // The lists are walked by iterator, so fn must not add or remove objects in them.
    for (const auto& o : list) {
        fn(*o);
        Visit(o->children(), fn);
    }
}
}  // namespace

GameObject* World::Find(std::string_view name) const {
    // Persistent objects win over scene objects of the same name.
    if (GameObject* o = FindIn(persistent_, name)) return o;
    return FindIn(scene_, name);
}

void World::ForEachObject(const std::function<void(GameObject&)>& fn) const {
    Visit(persistent_, fn);
    Visit(scene_, fn);
}

void World::MarkPersistent(GameObject* root) {
    if (root == nullptr || root->persistent_) return;
    if (root->parent_ != nullptr) {
        Log::Warning(fmt::format("only a root object can outlive its scene: {}", root->Path()));
        return;
    }
    auto it = std::find_if(scene_.begin(), scene_.end(),
                           [root](const auto& p) { return p.get() == root; });
    // The flag is set even when the root is not in scene_ yet; PlaceScene reads it to choose the
    // list for a freshly built root.
    root->persistent_ = true;
    if (it == scene_.end()) return;
    persistent_.push_back(std::move(*it));
    scene_.erase(it);
}

void World::Destroy(GameObject* object) {
    if (object == nullptr || object->destroyRequested_) return;
    // The flag keeps a second request from queueing the object twice. The object stays linked and
    // usable until FlushDestroyed.
    object->destroyRequested_ = true;
    destroyObjects_.push_back(Handle<GameObject>(object));
}

void World::Destroy(Component* component) {
    if (component == nullptr) return;
    // Duplicates are found by scanning the queue, which also skips handles whose component has
    // gone.
    for (const auto& h : destroyComponents_)
        if (h.get() == component) return;
    destroyComponents_.push_back(Handle<Component>(component));
}

GameObject* World::Instantiate(const TemplateRef& tmpl, GameObject* parent) {
    if (!tmpl) {
        Log::Error("Instantiate: the template is none");
        return nullptr;
    }
    std::vector<LoadProblem> problems;
    SceneBuilder builder(engine_, tmpl->path(), problems);
    auto root = builder.BuildObject(tmpl->object());
    // Any problem rejects the whole template: the tree built so far is freed with root, before it
    // was placed.
    if (!root || !problems.empty()) {
        for (const auto& p : problems) Log::Error(p.Format());
        return nullptr;
    }
    GameObject* raw = root.get();
    // The new root goes into scene_ or under a parent, and SiblingsOf picks the list by this flag,
    // so a persistent mark from the template must not remain.
    raw->persistent_ = false;
    if (parent != nullptr) {
        raw->parent_ = parent;
        parent->children_.push_back(std::move(root));
    } else {
        scene_.push_back(std::move(root));
    }
    PlaceTree(*raw);
    // Traced before activation, so the "new" line comes ahead of whatever the waking behaviours
    // trace.
    if (engine_.tracing()) engine_.Trace(TraceEvent::Of(TraceKind::Instantiated, raw->Path()));
    raw->UpdateHierarchyActive(parent == nullptr || parent->activeInHierarchy_);
    return raw;
}

std::vector<std::unique_ptr<GameObject>>& World::SiblingsOf(GameObject& object) {
    if (object.parent_ != nullptr) return object.parent_->children_;
    return object.persistent_ ? persistent_ : scene_;
}

// --- a scene load ----------------------------------------------------------------------------

void World::ClearScene() {
    // Moved out first, so an object created by a notification goes into the fresh scene_ and not
    // into the list being walked.
    auto old = std::move(scene_);
    scene_.clear();
    // Each root is torn down before the first is freed, so a destroy notification can still reach
    // objects under the other old roots.
    for (auto& root : old) TearDown(*root);
    old.clear();
}

void World::PlaceScene(std::vector<std::unique_ptr<GameObject>> roots) {
    // Plain pointers are kept because the roots are moved into the lists, which may grow again
    // while behaviours wake.
    std::vector<GameObject*> placed;
    for (auto& root : roots) {
        placed.push_back(root.get());
        (root->persistent_ ? persistent_ : scene_).push_back(std::move(root));
    }
    // Separate passes: when the first behaviour wakes, the roots are already in their lists and
    // their trees placed.
    for (GameObject* root : placed) PlaceTree(*root);
    for (GameObject* root : placed) root->UpdateHierarchyActive(true);
}

void World::ClearAll() {
    for (auto* list : {&scene_, &persistent_}) {
        for (auto& root : *list) TearDown(*root);
    }
    scene_.clear();
    persistent_.clear();
}

void World::PlaceTree(GameObject& root) {
    root.placed_ = true;
    for (auto& child : root.children_) PlaceTree(*child);
}

// --- lifecycle -------------------------------------------------------------------------------

void World::Activate(GameObject& object) {
    // Components wake before children. The index and the size read on each turn allow a wake to
    // add components, which are then reached too.
    for (size_t i = 0; i < object.components_.size(); ++i) {
        if (!object.activeInHierarchy_) return;  // a wake may deactivate its own object
        if (auto* b = dynamic_cast<Behaviour*>(object.components_[i].get())) WakeAndEnable(*b);
    }
    for (size_t i = 0; i < object.children_.size(); ++i) {
        if (!object.activeInHierarchy_) return;
        object.children_[i]->UpdateHierarchyActive(true);
    }
}

void World::Deactivate(GameObject& object) {
    // No early exit here, unlike Activate: each behaviour must get its chance to be disabled.
    for (size_t i = 0; i < object.components_.size(); ++i) {
        if (auto* b = dynamic_cast<Behaviour*>(object.components_[i].get())) DisableBehaviour(*b);
    }
    for (size_t i = 0; i < object.children_.size(); ++i)
        object.children_[i]->UpdateHierarchyActive(false);
}

void World::WakeAndEnable(Behaviour& b) {
    // Awake runs once, even for a behaviour that is not enabled. The flag is set first, so a
    // nested call does not wake it again.
    if (!b.awoken_) {
        b.awoken_ = true;
        b.wakeFrame_ = engine_.frame();
        b.Awake();
    }
    // Tested after Awake, which may have disabled the behaviour, deactivated its object or already
    // enabled it through a nested call.
    if (!b.enabled_ || b.live_ || !b.gameObject()->activeInHierarchy_) return;
    b.live_ = true;
    // The slot is the behaviour's index in updateList_, which lets Forget find it without a
    // search.
    b.updateSlot_ = static_cast<int>(updateList_.size());
    updateList_.push_back(&b);
    // A behaviour disabled and enabled again before its start is still queued and must not be
    // added twice.
    if (!b.started_ && !b.startQueued_) {
        b.startQueued_ = true;
        startQueue_.push_back(Handle<Behaviour>(&b));
    }
    b.OnEnable();
}

void World::DisableBehaviour(Behaviour& b) {
    if (!b.live_) return;
    // Forgotten before the notification, so a nested disable from OnDisable returns at the check
    // above.
    Forget(b);
    b.OnDisable();
}

void World::RunStarts() {
    if (startQueue_.empty()) return;
    const long frame = engine_.frame();
    // The scratch list is empty between calls, so the swap leaves startQueue_ empty for behaviours
    // enabled by a Start while this pass walks the scratch list. Both keep their capacity.
    startScratch_.swap(startQueue_);
    for (auto& h : startScratch_) {
        Behaviour* b = h.get();
        if (b == nullptr) continue;
        // Disabled while waiting: it leaves the queue, and clearing the mark lets the next enable
        // queue it again.
        if (!b->live_ || b->started_) {
            b->startQueued_ = false;
            continue;
        }
        // Woken in frame 10, it is put back while the frame is 10 and starts in frame 11.
        if (b->wakeFrame_ >= frame) {  // woken this frame: starts in the next one
            startQueue_.push_back(h);
            continue;
        }
        b->startQueued_ = false;
        b->started_ = true;
        b->Start();
    }
    startScratch_.clear();
}

void World::RunUpdates() {
    // The count is fixed up front, so behaviours enabled during the pass get their first update in
    // a later one.
    const size_t n = updateList_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = updateList_[i];
        if (b != nullptr && b->started_) b->Update();
    }
    if (!updateListDirty_) return;
    updateListDirty_ = false;
    // Gaps are closed only after the walk, and each slot is renumbered: from A, empty, C the list
    // becomes A, C, and C's slot changes from 2 to 1.
    size_t out = 0;
    for (size_t i = 0; i < updateList_.size(); ++i) {
        Behaviour* b = updateList_[i];
        if (b == nullptr) continue;
        b->updateSlot_ = static_cast<int>(out);
        updateList_[out++] = b;
    }
    updateList_.resize(out);
}

void World::Unplace(GameObject& object) {
    object.placed_ = false;
    for (auto& child : object.children_) Unplace(*child);
}

void World::NotifyDestroy(GameObject& object) {
    for (size_t i = 0; i < object.components_.size(); ++i) {
        if (auto* b = dynamic_cast<Behaviour*>(object.components_[i].get())) {
            if (b->awoken_) {
                // Cleared before the call, so the notification is sent once per wake. Behaviours
                // that were not woken get none.
                b->awoken_ = false;
                b->OnDestroy();
            }
        }
    }
    for (size_t i = 0; i < object.children_.size(); ++i) NotifyDestroy(*object.children_[i]);
}

void World::TearDown(GameObject& object) {
    // Unplaced first: whatever the disable and destroy notifications do to these objects
    // no longer wakes or enables anything.
    Unplace(object);
    if (object.activeInHierarchy_) {
        // Set by hand, since Deactivate itself only handles the components and passes the change
        // on to the children.
        object.activeInHierarchy_ = false;
        Deactivate(object);
    }
    NotifyDestroy(object);
    // The update list holds plain pointers, so none to this tree may remain when the caller frees
    // it.
    Forget(object);
}

void World::Forget(GameObject& object) {
    for (auto& c : object.components_)
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) Forget(*b);
    for (auto& child : object.children_) Forget(*child);
}

void World::Forget(Behaviour& b) {
    if (!b.live_) return;
    b.live_ = false;
    if (b.updateSlot_ >= 0 && b.updateSlot_ < static_cast<int>(updateList_.size()))
        updateList_[b.updateSlot_] = nullptr;
    b.updateSlot_ = -1;
    updateListDirty_ = true;
}

void World::TearDownComponent(Component& component) {
    if (auto* b = dynamic_cast<Behaviour*>(&component)) {
        DisableBehaviour(*b);
        if (b->awoken_) {
            b->awoken_ = false;
            b->OnDestroy();
        }
        Forget(*b);  // in case the destroy notification enabled it again
    }
}

void World::FlushDestroyed() {
    // A destroy notification may ask for more destruction; it happens in this same pass.
    while (!destroyComponents_.empty() || !destroyObjects_.empty()) {
        // The queue is taken out before it is walked, so requests made by the notifications
        // collect in the empty member and keep the outer loop going.
        auto components = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& h : components) {
            Component* c = h.get();
            if (c == nullptr) continue;
            TearDownComponent(*c);
            auto& list = c->gameObject()->components_;
            // Frees the component. The list is looked up after the teardown and searched by
            // pointer, so changes made by the notification do no harm.
            std::erase_if(list, [c](const auto& p) { return p.get() == c; });
        }
        auto objects = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (auto& h : objects) {
            GameObject* o = h.get();
            if (o == nullptr) continue;  // went with an ancestor
            // Traced while the object is still linked to its parents, from which its full path is
            // made.
            if (engine_.tracing()) engine_.Trace(TraceEvent::Of(TraceKind::Destroyed, o->Path()));
            TearDown(*o);
            auto& siblings = SiblingsOf(*o);
            auto it = std::find_if(siblings.begin(), siblings.end(),
                                   [o](const auto& p) { return p.get() == o; });
            if (it == siblings.end()) continue;
            // The owner is taken out and its empty slot erased before the object is freed at the
            // end of this turn, so its destructor runs with the sibling list already in order.
            std::unique_ptr<GameObject> doomed = std::move(*it);
            siblings.erase(it);
        }
    }
}

}  // namespace tp
