/*
 * Keeps a table of types, found by name, by type id or by an object's dynamic type. Register, in
 * the header, sends each description through Add, and the builder then fills in fields and
 * operations on the stored entry. Lookups of those climb the base pointers from the derived type,
 * so a derived entry hides a base one of the same name.
 */
#include "platform/engine/Reflection.h"

#include "platform/engine/Component.h"
#include "platform/engine/DataAsset.h"

namespace tp {

const char* ArgKindName(ArgKind kind) {
    switch (kind) {
        case ArgKind::None: return "nothing";
        case ArgKind::String: return "a string";
        case ArgKind::Bool: return "a bool";
        case ArgKind::Int: return "an int";
        case ArgKind::Float: return "a float";
        case ArgKind::Object: return "an object";
    }
    return "nothing";
}

const OpInfo* TypeInfo::FindOp(std::string_view opName) const {
    for (const TypeInfo* t = this; t != nullptr; t = t->base)
        for (const auto& op : t->ops)
            if (op.name == opName) return &op;
    return nullptr;
}

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const TypeInfo* t = this; t != nullptr; t = t->base)
        for (const auto& f : t->fields)
            if (f.name == fieldName) return &f;
    return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t != nullptr; t = t->base)
        if (t == &other) return true;
    return false;
}

TypeRegistry& TypeRegistry::Global() {
    static TypeRegistry* registry = [] {
        // Never deleted, so it stays usable while other statics are destroyed at exit. Component
        // comes before Behaviour because Register looks the base up at once; a base not yet
        // registered would be stored as null.
        auto* r = new TypeRegistry();
        r->Register<Component, Component>("Component").Abstract();
        r->Register<Behaviour, Component>("Behaviour").Abstract();
        r->Register<DataAsset, DataAsset>("DataAsset").Abstract();
        return r;
    }();
    return *registry;
}

std::pair<TypeInfo*, bool> TypeRegistry::Add(TypeInfo info) {
    if (auto it = byId_.find(info.id); it != byId_.end()) return {it->second, false};
    // Held by pointer: growing the vector moves no TypeInfo, so base links, both maps and builders
    // stay valid.
    types_.push_back(std::make_unique<TypeInfo>(std::move(info)));
    TypeInfo* t = types_.back().get();
    byName_[t->name] = t;
    byId_[t->id] = t;
    return {t, true};
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Of(const EngineObject& object) const {
    // Exact match only: an object of an unregistered subclass gives nullptr, not its registered
    // base.
    return Find(std::type_index(typeid(object)));
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> all;
    for (const auto& t : types_) all.push_back(t.get());
    return all;
}

void TypeRegistry::AddStartupHook(std::string name, std::function<void()> hook) {
    for (const auto& h : startupHooks_)
        if (h.first == name) return;
    startupHooks_.emplace_back(std::move(name), std::move(hook));
}

void TypeRegistry::RunStartupHooks() const {
    for (const auto& h : startupHooks_) h.second();
}

}  // namespace tp
