/*
 * Turns parsed JSON into detached GameObject trees and loads the data assets and templates their
 * fields name. Build walks the objects recursively, while field readers report errors and postpone
 * references through a Context made for that file. Postponed references are resolved once the tree
 * is complete, since one may point at an object further down. Errors go into a shared problem list
 * and mostly leave the build running, so callers compare the list's length before and after to
 * judge a file. AssetStore uses the same parts for each file it loads; nested loads stack up in
 * loading_, which is how a cycle is found.
 */
#include "platform/engine/SceneFile.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "platform/engine/Engine.h"
#include "platform/engine/FieldCodec.h"

namespace tp {

std::string LoadProblem::Format() const {
    if (where.empty()) return file + ": " + message;
    return file + ": " + where + ": " + message;
}

// --- the loader's context --------------------------------------------------------------------

class SceneBuilder::Context : public FieldContext {
public:
    Context(Engine& engine, const std::string& file, std::vector<LoadProblem>& problems)
        : engine_(engine), file_(file), problems_(problems) {}

    void Error(const std::string& message) override {
        problems_.push_back({file_, Pointer(), message});
    }
    // Escapes each segment as JSON pointers require, so a key "a/b~c" appears as "a~1b~0c" and its
    // slash is not taken for a new level.
    std::string Pointer() const override {
        std::string p;
        for (const auto& s : segments_) {
            p += '/';
            for (char c : s) {
                if (c == '~')
                    p += "~0";
                else if (c == '/')
                    p += "~1";
                else
                    p += c;
            }
        }
        // The top of a document gives "/" rather than an empty string, because an empty `where` is
        // left out by Format and is read by NoteListedAt as a file that could not be read.
        return p.empty() ? "/" : p;
    }
    void Enter(const std::string& segment) override { segments_.push_back(segment); }
    void Leave() override { segments_.pop_back(); }
    // Stores a copy of the current segments, so an error found when the reference is resolved
    // still points at the field that holds it.
    void Defer(std::function<void(FieldContext&)> resolve) override {
        deferred_.push_back({segments_, std::move(resolve)});
    }
    // In a template, paths start below the root: "" or "." is the root itself and "Arm/Hand"
    // begins at its children. In a scene, the first part names a root object. With neither set, as
    // while a data asset loads or before the tree is finished, nothing is found.
    GameObject* FindObject(std::string_view path) override {
        if (template_ != nullptr) {
            if (path.empty() || path == ".") return template_;
            return Walk(template_->children(), path);
        }
        if (roots_ == nullptr) return nullptr;
        return Walk(*roots_, path);
    }
    std::shared_ptr<DataAsset> LoadAsset(const std::string& path) override {
        // The cycle is checked here because the store returns null for a path in progress without
        // adding a problem.
        if (std::string cycle = engine_.assets().CycleThrough(path); !cycle.empty()) {
            Error("the asset '" + path + "' refers to itself: " + cycle);
            return nullptr;
        }
        size_t before = problems_.size();
        auto asset = engine_.assets().LoadAsset(path, problems_);
        // A path that failed earlier gives null with no new problem, so this reference reports it
        // at its own place. If the list grew, the cause is already in it.
        if (!asset && problems_.size() == before) Error("cannot load the asset '" + path + "'");
        return asset;
    }
    TemplateRef LoadTemplate(const std::string& path) override {
        if (std::string cycle = engine_.assets().CycleThrough(path); !cycle.empty()) {
            Error("the template '" + path + "' refers to itself: " + cycle);
            return nullptr;
        }
        size_t before = problems_.size();
        auto t = engine_.assets().LoadTemplate(path, problems_);
        if (!t && problems_.size() == before) Error("cannot load the template '" + path + "'");
        return t;
    }
    const TypeRegistry& Registry() const override { return engine_.registry(); }

    void SetRoots(const std::vector<std::unique_ptr<GameObject>>* roots) { roots_ = roots; }
    void SetTemplateRoot(GameObject* root) { template_ = root; }
    void ResolveDeferred() {
        // Resolving may defer more (listeners inside records); run until none are left.
        while (!deferred_.empty()) {
            // The batch is moved out first because resolve may call Defer, and growing deferred_
            // during the loop would invalidate its iterators.
            auto batch = std::move(deferred_);
            deferred_.clear();
            for (auto& d : batch) {
                // Each resolve runs with the segments it was deferred with. The current ones are
                // put back afterwards, so the scopes still open in the caller leave what they
                // entered.
                auto saved = segments_;
                segments_ = d.segments;
                d.resolve(*this);
                segments_ = std::move(saved);
            }
        }
    }
    Engine& engine() { return engine_; }

private:
    // The objects of one list by name, in list order. Built when a path first goes through the
    // list, so resolving every reference of a scene costs its length, not its square.
    using NameIndex = std::unordered_map<std::string_view, std::vector<GameObject*>>;

    const NameIndex& IndexOf(const std::vector<std::unique_ptr<GameObject>>& list) {
        // Lists are told apart by address and indexed once, so a list must be complete before the
        // first lookup through it; objects added later would not be found.
        auto [it, fresh] = indexes_.try_emplace(&list);
        if (fresh)
            for (const auto& o : list) it->second[o->name()].push_back(o.get());
        return it->second;
    }

    // The first object on the path; a name shared by siblings tries each of them in order.
    GameObject* Walk(const std::vector<std::unique_ptr<GameObject>>& list, std::string_view path) {
        // Without a slash the head is the whole path. A trailing slash, as in "Door/", leaves an
        // empty name to look up below Door, which matches nothing because Build refuses empty
        // names.
        size_t slash = path.find('/');
        std::string_view head = path.substr(0, slash);
        // This reference stays valid while the recursion below adds indexes for other lists, since
        // unordered_map does not move its elements when it grows.
        const NameIndex& index = IndexOf(list);
        auto named = index.find(head);
        if (named == index.end()) return nullptr;
        // With two siblings named "Door" of which only the second has a child "Handle",
        // "Door/Handle" fails in the first and is found in the second, while plain "Door" gives
        // the first.
        for (GameObject* o : named->second) {
            if (slash == std::string_view::npos) return o;
            if (GameObject* found = Walk(o->children(), path.substr(slash + 1))) return found;
        }
        return nullptr;
    }

    // A postponed reference together with the JSON position it was read at.
    struct Deferred {
        std::vector<std::string> segments;
        std::function<void(FieldContext&)> resolve;
    };
    Engine& engine_;
    std::string file_;
    std::vector<LoadProblem>& problems_;
    std::vector<std::string> segments_;
    std::vector<Deferred> deferred_;
    const std::vector<std::unique_ptr<GameObject>>* roots_ = nullptr;
    GameObject* template_ = nullptr;
    // The keys of each index are views of object names, so the objects must outlive the lookups
    // and keep their names until then.
    std::unordered_map<const std::vector<std::unique_ptr<GameObject>>*, NameIndex> indexes_;
};

namespace {

// Sets the fields of a component or data asset from the keys of its JSON object.
void ReadFields(EngineObject& target, const TypeInfo& type, const nlohmann::json& j,
                FieldContext& ctx, std::initializer_list<const char*> reserved) {
    // An unknown key or a bad value does not end the loop, so the remaining fields are still
    // checked. Reserved keys are skipped because the caller handles them, and they would otherwise
    // be reported as missing fields.
    for (const auto& [key, value] : j.items()) {
        bool skip = false;
        for (const char* r : reserved) skip = skip || key == r;
        if (skip) continue;
        FieldScope scope(ctx, key);
        const FieldInfo* field = type.FindField(key);
        if (field == nullptr) {
            ctx.Error(type.name + " has no field '" + key + "'");
            continue;
        }
        field->read(target, value, ctx);
    }
}

// Returns null only when no component can be made: no object, no type name, or a type that is
// unknown or cannot be placed. A bad flag or field is reported and the component is still
// returned.
std::unique_ptr<Component> BuildComponent(const nlohmann::json& j, FieldContext& ctx) {
    if (!j.is_object()) {
        ctx.Error("expected a component {\"type\": NAME, ...}, found " + JsonTypeName(j));
        return nullptr;
    }
    if (!j.contains("type") || !j["type"].is_string()) {
        FieldScope scope(ctx, "type");
        ctx.Error("expected the name of a component type");
        return nullptr;
    }
    const std::string name = j["type"].get<std::string>();
    const TypeInfo* type = ctx.Registry().Find(name);
    if (type == nullptr) {
        FieldScope scope(ctx, "type");
        ctx.Error("unknown component type '" + name + "'");
        return nullptr;
    }
    if (!type->isComponent || !type->create) {
        FieldScope scope(ctx, "type");
        ctx.Error("'" + name + "' is not a component that can be placed on an object");
        return nullptr;
    }
    std::unique_ptr<EngineObject> made = type->create();
    // The static_cast relies on the isComponent test above; without it, a data asset type could be
    // treated as a Component here.
    std::unique_ptr<Component> component(static_cast<Component*>(made.release()));
    if (j.contains("enabled")) {
        FieldScope scope(ctx, "enabled");
        // The flag belongs to Behaviour, so "enabled" on another kind of component is an error
        // even when its value is a proper boolean.
        auto* b = dynamic_cast<Behaviour*>(component.get());
        if (!j["enabled"].is_boolean())
            ctx.Error("expected true or false, found " + JsonTypeName(j["enabled"]));
        else if (b == nullptr)
            ctx.Error("'" + name + "' has no enabled flag");
        else
            b->SetEnabled(j["enabled"].get<bool>());
    }
    ReadFields(*component, *type, j, ctx, {"type", "enabled"});
    return component;
}

}  // namespace

// --- building objects ------------------------------------------------------------------------

SceneBuilder::SceneBuilder(Engine& engine, std::string file, std::vector<LoadProblem>& problems)
    : engine_(engine), file_(std::move(file)), problems_(problems) {}

// Builds one object and its subtree. Null means that this node was too deep or not a JSON object;
// other mistakes are reported and the object is still built, so that its components and children
// are checked in the same pass.
std::unique_ptr<GameObject> SceneBuilder::Build(const nlohmann::json& j, FieldContext& ctx,
                                                bool isSceneRoot, int depth) {
    // A root has depth 0, so depth 64 is still built and 65 is refused, which bounds the
    // recursion.
    if (depth > kMaxDepth) {
        ctx.Error("objects nest deeper than " + std::to_string(kMaxDepth) + " levels");
        return nullptr;
    }
    if (!j.is_object()) {
        ctx.Error("expected an object {\"name\": ..., ...}, found " + JsonTypeName(j));
        return nullptr;
    }
    for (const auto& [key, value] : j.items()) {
        if (key != "name" && key != "active" && key != "persistent" && key != "components" &&
            key != "children") {
            FieldScope scope(ctx, key);
            ctx.Error("unknown key '" + key +
                      "' (an object has name, active, persistent, components, children)");
        }
    }
    // The placeholder lets the build go on after a bad name. A '/' is refused because Walk splits
    // paths there and could never reach such an object.
    std::string name = "?";
    {
        FieldScope scope(ctx, "name");
        if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty())
            ctx.Error("expected the object's name, a non-empty string");
        else if (j["name"].get<std::string>().find('/') != std::string::npos)
            ctx.Error("an object's name cannot hold '/'");
        else
            name = j["name"].get<std::string>();
    }
    auto object = std::make_unique<GameObject>(engine_, std::move(name));
    if (j.contains("active")) {
        FieldScope scope(ctx, "active");
        if (!j["active"].is_boolean())
            ctx.Error("expected true or false, found " + JsonTypeName(j["active"]));
        else
            object->activeSelf_ = j["active"].get<bool>();
    }
    if (j.contains("persistent")) {
        FieldScope scope(ctx, "persistent");
        // Only a value of true is refused below the top; false is accepted anywhere. A template's
        // root is not a scene root, so it cannot be persistent either.
        if (!j["persistent"].is_boolean())
            ctx.Error("expected true or false, found " + JsonTypeName(j["persistent"]));
        else if (!isSceneRoot && j["persistent"].get<bool>())
            ctx.Error("only an object at the top of a scene can be persistent");
        else
            object->persistent_ = j["persistent"].get<bool>();
    }
    if (j.contains("components")) {
        FieldScope scope(ctx, "components");
        const auto& list = j["components"];
        if (!list.is_array()) {
            ctx.Error("expected an array of components, found " + JsonTypeName(list));
        } else {
            for (size_t i = 0; i < list.size(); ++i) {
                // The index is the position in the file. It stays right in messages even when an
                // earlier item was dropped.
                FieldScope item(ctx, std::to_string(i));
                if (auto c = BuildComponent(list[i], ctx)) object->AddComponent(std::move(c));
            }
        }
    }
    if (j.contains("children")) {
        FieldScope scope(ctx, "children");
        const auto& list = j["children"];
        if (!list.is_array()) {
            ctx.Error("expected an array of objects, found " + JsonTypeName(list));
        } else {
            for (size_t i = 0; i < list.size(); ++i) {
                FieldScope item(ctx, std::to_string(i));
                if (auto child = Build(list[i], ctx, false, depth + 1)) {
                    // The raw parent pointer stays valid when the unique_ptr to the parent is
                    // moved into a list later, since the object itself stays where it is.
                    child->parent_ = object.get();
                    object->children_.push_back(std::move(child));
                }
            }
        }
    }
    return object;
}

// Returns the objects that could be built even when there were problems, so the result alone does
// not show that the document is good.
std::vector<std::unique_ptr<GameObject>> SceneBuilder::BuildScene(const nlohmann::json& doc) {
    std::vector<std::unique_ptr<GameObject>> roots;
    Context ctx(engine_, file_, problems_);
    if (!doc.is_object()) {
        ctx.Error("expected a scene {\"name\": ..., \"objects\": [...]}, found " +
                  JsonTypeName(doc));
        return roots;
    }
    for (const auto& [key, value] : doc.items()) {
        if (key != "name" && key != "objects") {
            FieldScope scope(ctx, key);
            ctx.Error("unknown key '" + key + "' (a scene has name, objects)");
        }
    }
    {
        FieldScope scope(ctx, "name");
        if (!doc.contains("name") || !doc["name"].is_string() ||
            doc["name"].get<std::string>().empty())
            ctx.Error("expected the scene's name, a non-empty string");
    }
    // This scope stays open to the end of the function. That does not disturb the references
    // resolved below, because ResolveDeferred swaps in the segments of each one.
    FieldScope scope(ctx, "objects");
    if (!doc.contains("objects") || !doc["objects"].is_array()) {
        ctx.Error("expected an array of objects");
        return roots;
    }
    const auto& list = doc["objects"];
    for (size_t i = 0; i < list.size(); ++i) {
        FieldScope item(ctx, std::to_string(i));
        if (auto o = Build(list[i], ctx, true, 0)) roots.push_back(std::move(o));
    }
    // The roots are handed over only when the list is full, so the first object can refer to the
    // last and the name index misses none.
    ctx.SetRoots(&roots);
    ctx.ResolveDeferred();
    return roots;
}

// Takes the same route as a scene, but lookups start at this root, so a path cannot reach objects
// outside the template.
std::unique_ptr<GameObject> SceneBuilder::BuildObject(const nlohmann::json& object) {
    Context ctx(engine_, file_, problems_);
    auto root = Build(object, ctx, false, 0);
    if (!root) return nullptr;
    ctx.SetTemplateRoot(root.get());
    ctx.ResolveDeferred();
    return root;
}

// --- assets ----------------------------------------------------------------------------------

std::shared_ptr<DataAsset> AssetStore::LoadAsset(const std::string& path,
                                                 std::vector<LoadProblem>& problems) {
    // A path that has loaded before gives the same instance to each caller, so a change made
    // through one reference shows in the others.
    if (auto it = assets_.find(path); it != assets_.end()) return it->second;
    // failed_ and loading_ are shared with LoadTemplate, so a path that failed as one kind is not
    // tried again as the other.
    if (failed_.count(path) || !CycleThrough(path).empty()) return nullptr;
    const std::string file = (engine_.contentRoot() / path).string();
    nlohmann::json j;
    size_t before = problems.size();
    std::shared_ptr<DataAsset> asset;
    // The path must be on the stack before any field is read, because reading a field may load
    // another asset that refers back to this one.
    loading_.push_back(path);
    if (ReadJsonFile(file, file, j, problems)) {
        SceneBuilder::Context ctx(engine_, file, problems);
        const TypeInfo* type = nullptr;
        if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) {
            ctx.Error("expected a data asset {\"type\": NAME, ...}");
        } else if ((type = engine_.registry().Find(j["type"].get<std::string>())) == nullptr ||
                   type->isComponent || !type->create) {
            FieldScope scope(ctx, "type");
            ctx.Error("unknown data asset type '" + j["type"].get<std::string>() + "'");
        } else {
            std::unique_ptr<EngineObject> made = type->create();
            asset.reset(static_cast<DataAsset*>(made.release()));
            for (const auto& [key, value] : j.items()) {
                if (key == "type") continue;
                FieldScope scope(ctx, key);
                const FieldInfo* field = type->FindField(key);
                if (field == nullptr) {
                    ctx.Error(type->name + " has no field '" + key + "'");
                    continue;
                }
                field->read(*asset, value, ctx);
            }
            // No roots are set on this context, so a deferred lookup of a scene object finds
            // nothing from inside an asset.
            ctx.ResolveDeferred();
        }
    }
    loading_.pop_back();
    // Nested loads write to the same list, so a problem in an asset that this one refers to fails
    // this one too.
    if (problems.size() != before) {
        failed_[path] = true;
        return nullptr;
    }
    assets_[path] = asset;
    return asset;
}

// With a, b and c loading in that order, asking for b gives "b -> c -> b", and asking for c gives
// "c -> c". The part before the first match is left out because it leads to the cycle but is not
// in it.
std::string AssetStore::CycleThrough(const std::string& path) const {
    auto first = std::find(loading_.begin(), loading_.end(), path);
    if (first == loading_.end()) return {};
    std::string cycle;
    for (auto it = first; it != loading_.end(); ++it) cycle += *it + " -> ";
    return cycle + path;
}

TemplateRef AssetStore::LoadTemplate(const std::string& path, std::vector<LoadProblem>& problems) {
    if (auto it = templates_.find(path); it != templates_.end()) return it->second;
    if (failed_.count(path) || !CycleThrough(path).empty()) return nullptr;
    const std::string file = (engine_.contentRoot() / path).string();
    nlohmann::json j;
    size_t before = problems.size();
    if (ReadJsonFile(file, file, j, problems)) {
        // A dry build checks the template once, when it is first referred to.
        loading_.push_back(path);
        SceneBuilder builder(engine_, file, problems);
        // The objects are dropped at the end of this block. What is kept is the JSON, moved into
        // the Template below once the build has added no problem.
        auto dry = builder.BuildObject(j);
        loading_.pop_back();
    }
    if (problems.size() != before) {
        failed_[path] = true;
        return nullptr;
    }
    auto t = std::make_shared<const Template>(path, std::move(j));
    templates_[path] = t;
    return t;
}

}  // namespace tp
