#pragma once
// One registry of component and data-asset types: their names, fields and public operations.
// Scene files set fields through it, widget events and delayed calls find operations in it.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/Arg.h"

namespace tp {

class EngineObject;
class Component;
class FieldContext;

struct OpInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const Arg&)> call;
};

struct FieldInfo {
    std::string name;
    // Reads the field's value from scene data; problems go to the context.
    std::function<void(EngineObject&, const nlohmann::json&, FieldContext&)> read;
};

struct TypeInfo {
    std::string name;
    const TypeInfo* base = nullptr;
    std::type_index id = typeid(void);
    bool isComponent = true;
    std::function<std::unique_ptr<EngineObject>()> create;  // empty for abstract types
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;

    // Searched on this type first, then on its bases.
    const OpInfo* FindOp(std::string_view opName) const;
    const FieldInfo* FindField(std::string_view fieldName) const;
    bool IsA(const TypeInfo& other) const;
};

template <class C>
class TypeBuilder;

class TypeRegistry {
public:
    static TypeRegistry& Global();

    // Registers C, derived from Base (which must be registered first unless it is the root).
    template <class C, class Base>
    TypeBuilder<C> Register(std::string name);

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index id) const;
    const TypeInfo* Of(const EngineObject& object) const;  // by dynamic type
    std::vector<const TypeInfo*> All() const;

    // Start-up hooks run once, before the first scene loads.
    void AddStartupHook(std::string name, std::function<void()> hook);
    void RunStartupHooks() const;

private:
    // The registered entry, and whether it is new.
    std::pair<TypeInfo*, bool> Add(TypeInfo info);
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, TypeInfo*> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byId_;
    std::vector<std::pair<std::string, std::function<void()>>> startupHooks_;
};

template <class T>
struct OpArg;  // maps an operation's parameter type to its ArgKind and converts an Arg

template <>
struct OpArg<std::string> {
    static constexpr ArgKind kind = ArgKind::String;
    static const std::string& From(const Arg& a) { return std::get<std::string>(a); }
};
template <>
struct OpArg<bool> {
    static constexpr ArgKind kind = ArgKind::Bool;
    static bool From(const Arg& a) { return std::get<bool>(a); }
};
template <>
struct OpArg<int> {
    static constexpr ArgKind kind = ArgKind::Int;
    static int From(const Arg& a) { return std::get<int>(a); }
};
template <>
struct OpArg<float> {
    static constexpr ArgKind kind = ArgKind::Float;
    static float From(const Arg& a) { return std::get<float>(a); }
};
template <>
struct OpArg<GameObject*> {
    static constexpr ArgKind kind = ArgKind::Object;
    static GameObject* From(const Arg& a) { return std::get<Handle<GameObject>>(a).get(); }
};

template <class T>
struct FieldCodec;  // specialised per field type in FieldCodec.h

template <class C>
class TypeBuilder {
public:
    // A builder for a type registered before adds nothing: the first registration stands.
    TypeBuilder(TypeInfo& info, bool fresh) : info_(info), fresh_(fresh) {}

    template <class F>
    TypeBuilder& Field(std::string name, F C::*member);

    template <class R>
    TypeBuilder& Op(std::string name, R (C::*fn)()) {
        if (!fresh_) return *this;
        info_.ops.push_back({std::move(name), ArgKind::None,
                             [fn](Component& c, const Arg&) { (static_cast<C&>(c).*fn)(); }});
        return *this;
    }
    template <class R, class A>
    TypeBuilder& Op(std::string name, R (C::*fn)(A)) {
        using P = std::remove_cvref_t<A>;
        if (!fresh_) return *this;
        info_.ops.push_back({std::move(name), OpArg<P>::kind, [fn](Component& c, const Arg& a) {
                                 (static_cast<C&>(c).*fn)(OpArg<P>::From(a));
                             }});
        return *this;
    }

    // Scene data cannot place the type itself, only its subclasses.
    TypeBuilder& Abstract() {
        if (fresh_) info_.create = nullptr;
        return *this;
    }

    const TypeInfo& info() const { return info_; }

private:
    TypeInfo& info_;
    bool fresh_;
};

template <class C, class Base>
TypeBuilder<C> TypeRegistry::Register(std::string name) {
    static_assert(std::is_base_of_v<Base, C> || std::is_same_v<Base, C>);
    TypeInfo info;
    info.name = std::move(name);
    info.id = typeid(C);
    info.base = std::is_same_v<Base, C> ? nullptr : Find(typeid(Base));
    info.isComponent = std::is_base_of_v<Component, C>;
    if constexpr (!std::is_abstract_v<C> && std::is_default_constructible_v<C>) {
        info.create = [] { return std::unique_ptr<EngineObject>(new C()); };
    }
    auto [entry, fresh] = Add(std::move(info));
    return TypeBuilder<C>(*entry, fresh);
}

}  // namespace tp
