/*
 * Reads JSON values into typed fields. A value of the wrong JSON type is reported through the
 * context and leaves the field unchanged, while null clears an object handle or a template
 * reference. Object paths are looked up in a deferred step, so the field must stay at the same
 * address until that has run.
 */
#include "platform/engine/FieldCodec.h"

#include <cmath>
#include <limits>

namespace tp {

// The names carry their article so that they fit straight after "found " in a message.
std::string JsonTypeName(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::null: return "null";
        case nlohmann::json::value_t::boolean: return "a bool";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned: return "an integer";
        case nlohmann::json::value_t::number_float: return "a number";
        case nlohmann::json::value_t::string: return "a string";
        case nlohmann::json::value_t::array: return "an array";
        case nlohmann::json::value_t::object: return "an object";
        default: return "an unexpected value";
    }
}

void FieldCodec<int>::Read(int& out, const nlohmann::json& j, FieldContext& ctx) {
    if (!j.is_number_integer()) return ctx.Error("expected an integer, found " + JsonTypeName(j));
    // Large unsigned values need their own branch: read as int64, 18446744073709551615 would wrap
    // to -1 and pass the range check below.
    if (j.is_number_unsigned()) {
        auto v = j.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
            return ctx.Error("the integer is too large");
        out = static_cast<int>(v);
        return;
    }
    auto v = j.get<std::int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return ctx.Error("the integer is out of range");
    out = static_cast<int>(v);
}

void FieldCodec<double>::Read(double& out, const nlohmann::json& j, FieldContext& ctx) {
    if (!j.is_number()) return ctx.Error("expected a number, found " + JsonTypeName(j));
    double v = j.get<double>();
    if (!std::isfinite(v)) return ctx.Error("expected a finite number");
    out = v;
}

void FieldCodec<float>::Read(float& out, const nlohmann::json& j, FieldContext& ctx) {
    double v = 0;
    if (!j.is_number()) return ctx.Error("expected a number, found " + JsonTypeName(j));
    v = j.get<double>();
    // The range is checked while the value is still a double, because narrowing one beyond a
    // float's range is undefined. 1e39 is refused, as the limit is about 3.4e38.
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
        return ctx.Error("expected a finite number within the range of a float");
    out = static_cast<float>(v);
}

void FieldCodec<Color>::Read(Color& out, const nlohmann::json& j, FieldContext& ctx) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4))
        return ctx.Error("expected a colour as [r, g, b] or [r, g, b, a], found " + JsonTypeName(j));
    // Alpha defaults to 1, so [0.2, 0.4, 0.6] is opaque. Values are not clamped to 0..1.
    float v[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i) {
        FieldScope scope(ctx, std::to_string(i));
        // Returning here drops the whole colour; the float codec alone would report the entry and
        // let the loop carry on.
        if (!j[i].is_number()) return ctx.Error("expected a number, found " + JsonTypeName(j[i]));
        FieldCodec<float>::Read(v[i], j[i], ctx);
    }
    out = Color{v[0], v[1], v[2], v[3]};
}

void FieldCodec<Handle<GameObject>>::Read(Handle<GameObject>& out, const nlohmann::json& j,
                                          FieldContext& ctx) {
    if (j.is_null()) return out.reset();
    if (!j.is_string()) return ctx.Error("expected the path of an object, found " + JsonTypeName(j));
    std::string path = j.get<std::string>();
    // The path is captured by value because the JSON may be gone when this runs; the field is
    // captured by reference and keeps its old value until then.
    ctx.Defer([&out, path](FieldContext& c) {
        GameObject* object = c.FindObject(path);
        if (object == nullptr) return c.Error("no object at path '" + path + "'");
        out = Handle<GameObject>(object);
    });
}

void FieldCodec<TemplateRef>::Read(TemplateRef& out, const nlohmann::json& j, FieldContext& ctx) {
    if (j.is_null()) return out.reset();
    if (!j.is_string())
        return ctx.Error("expected the path of a template file, found " + JsonTypeName(j));
    if (j.get_ref<const std::string&>().empty()) return out.reset();  // no reference, like null
    // Loaded at once, not deferred, and a null result replaces the previous reference.
    out = ctx.LoadTemplate(j.get<std::string>());
}

}  // namespace tp
