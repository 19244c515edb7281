#pragma once
// Reading field values from scene data. Each field type has a codec; references to objects
// and components are resolved once every object of the scene or template exists.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Color.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"

namespace tp {

class DataAsset;
class Template;
using TemplateRef = std::shared_ptr<const Template>;

// What a codec may ask of the loader. Errors are reported at the current JSON pointer.
class FieldContext {
public:
    virtual ~FieldContext() = default;
    virtual void Error(const std::string& message) = 0;
    virtual std::string Pointer() const = 0;
    // Pushes a JSON pointer segment for nested values (array indices, record keys).
    virtual void Enter(const std::string& segment) = 0;
    virtual void Leave() = 0;
    // Runs after every object of the scene or template is created; the pointer is restored.
    virtual void Defer(std::function<void(FieldContext&)> resolve) = 0;
    // Object at a path of names joined by '/', from the scene root or the template root.
    virtual GameObject* FindObject(std::string_view path) = 0;
    virtual std::shared_ptr<DataAsset> LoadAsset(const std::string& path) = 0;
    virtual TemplateRef LoadTemplate(const std::string& path) = 0;
    virtual const TypeRegistry& Registry() const = 0;
};

// Scoped pointer segment.
class FieldScope {
public:
    FieldScope(FieldContext& ctx, const std::string& segment) : ctx_(ctx) { ctx_.Enter(segment); }
    ~FieldScope() { ctx_.Leave(); }
    FieldScope(const FieldScope&) = delete;
    FieldScope& operator=(const FieldScope&) = delete;

private:
    FieldContext& ctx_;
};

std::string JsonTypeName(const nlohmann::json& j);

template <>
struct FieldCodec<std::string> {
    static void Read(std::string& out, const nlohmann::json& j, FieldContext& ctx) {
        if (!j.is_string()) return ctx.Error("expected a string, found " + JsonTypeName(j));
        out = j.get<std::string>();
    }
};

template <>
struct FieldCodec<bool> {
    static void Read(bool& out, const nlohmann::json& j, FieldContext& ctx) {
        if (!j.is_boolean()) return ctx.Error("expected true or false, found " + JsonTypeName(j));
        out = j.get<bool>();
    }
};

template <>
struct FieldCodec<int> {
    static void Read(int& out, const nlohmann::json& j, FieldContext& ctx);
};

template <>
struct FieldCodec<float> {
    static void Read(float& out, const nlohmann::json& j, FieldContext& ctx);
};

template <>
struct FieldCodec<double> {
    static void Read(double& out, const nlohmann::json& j, FieldContext& ctx);
};

template <>
struct FieldCodec<Color> {
    static void Read(Color& out, const nlohmann::json& j, FieldContext& ctx);
};

// A reference to an object, given as its path.
template <>
struct FieldCodec<Handle<GameObject>> {
    static void Read(Handle<GameObject>& out, const nlohmann::json& j, FieldContext& ctx);
};

// A reference to a component, given as the path of the object that carries it.
template <class T>
struct FieldCodec<Handle<T>> {
    static void Read(Handle<T>& out, const nlohmann::json& j, FieldContext& ctx) {
        if (j.is_null()) return out.reset();
        if (!j.is_string())
            return ctx.Error("expected the path of an object, found " + JsonTypeName(j));
        std::string path = j.get<std::string>();
        ctx.Defer([&out, path](FieldContext& c) {
            GameObject* object = c.FindObject(path);
            if (object == nullptr) return c.Error("no object at path '" + path + "'");
            T* component = object->GetComponent<T>();
            if (component == nullptr) {
                const TypeInfo* type = c.Registry().Find(typeid(T));
                return c.Error("the object '" + path + "' has no " +
                               (type ? type->name : std::string("component of the needed type")));
            }
            out = Handle<T>(component);
        });
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void Read(std::vector<T>& out, const nlohmann::json& j, FieldContext& ctx) {
        if (!j.is_array()) return ctx.Error("expected an array, found " + JsonTypeName(j));
        out.clear();
        out.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            FieldScope scope(ctx, std::to_string(i));
            FieldCodec<T>::Read(out[i], j[i], ctx);
        }
    }
};

// A data asset, given as its file path under the content folder; null or "" is none.
template <class T>
struct FieldCodec<std::shared_ptr<T>> {
    static void Read(std::shared_ptr<T>& out, const nlohmann::json& j, FieldContext& ctx) {
        if (j.is_null()) return out.reset();
        if (!j.is_string())
            return ctx.Error("expected the path of a data asset, found " + JsonTypeName(j));
        if (j.get_ref<const std::string&>().empty()) return out.reset();  // no reference, like null
        auto asset = ctx.LoadAsset(j.get<std::string>());
        if (!asset) return;  // the loader reported why
        out = std::dynamic_pointer_cast<T>(asset);
        if (!out) ctx.Error("the asset '" + j.get<std::string>() + "' is not of the needed type");
    }
};

template <>
struct FieldCodec<TemplateRef> {
    static void Read(TemplateRef& out, const nlohmann::json& j, FieldContext& ctx);
};

template <class C>
template <class F>
TypeBuilder<C>& TypeBuilder<C>::Field(std::string name, F C::*member) {
    if (!fresh_) return *this;
    info_.fields.push_back(
        {std::move(name), [member](EngineObject& o, const nlohmann::json& j, FieldContext& ctx) {
             FieldCodec<F>::Read(static_cast<C&>(o).*member, j, ctx);
         }});
    return *this;
}

}  // namespace tp
