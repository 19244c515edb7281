/*
 * Turns one JSON listener into a PersistentListener: it checks the keys, finds the target object,
 * picks the component whose operation has the given name, then decides where the operation's
 * argument comes from. A false return follows an error reported at the pointer the open
 * FieldScopes have built. The event codec calls this from a deferred step, because looking up
 * paths needs the objects to exist.
 */
#include "platform/engine/EventCodec.h"

namespace tp {
namespace {

// Reads the argument as the kind the operation takes. Cases that break share the type error after
// the switch; cases that return false have already had their own error reported.
bool ReadFixedArg(const nlohmann::json& j, ArgKind kind, FieldContext& ctx, Arg& out) {
    FieldScope scope(ctx, "arg");
    switch (kind) {
        case ArgKind::String:
            if (!j.is_string()) break;
            out = j.get<std::string>();
            return true;
        case ArgKind::Bool:
            if (!j.is_boolean()) break;
            out = j.get<bool>();
            return true;
        case ArgKind::Int: {
            int v = 0;
            FieldCodec<int>::Read(v, j, ctx);
            if (!j.is_number_integer()) return false;
            out = v;
            return true;
        }
        case ArgKind::Float: {
            float v = 0;
            if (!j.is_number()) break;
            FieldCodec<float>::Read(v, j, ctx);
            out = v;
            return true;
        }
        case ArgKind::Object: {
            if (!j.is_string()) break;
            // Looked up at once instead of deferred, since listeners are themselves resolved after
            // the objects are created.
            GameObject* o = ctx.FindObject(j.get<std::string>());
            if (o == nullptr) {
                ctx.Error("no object at path '" + j.get<std::string>() + "'");
                return false;
            }
            out = Handle<GameObject>(o);
            return true;
        }
        case ArgKind::None: break;
    }
    ctx.Error(std::string("expected ") + ArgKindName(kind) + ", found " + JsonTypeName(j));
    return false;
}

}  // namespace

bool ResolvePersistentListener(const nlohmann::json& j, ArgKind eventArg, FieldContext& ctx,
                               PersistentListener& out) {
    if (!j.is_object()) {
        ctx.Error("expected a listener {\"target\": PATH, \"op\": NAME}, found " + JsonTypeName(j));
        return false;
    }
    // A misspelt key such as "args" stops here; if it were ignored, the listener could quietly
    // pass the event's own argument instead of the fixed one.
    for (const auto& [key, value] : j.items()) {
        if (key != "target" && key != "op" && key != "component" && key != "arg") {
            FieldScope scope(ctx, key);
            ctx.Error("unknown key '" + key + "' (a listener has target, op, component, arg)");
            return false;
        }
    }
    if (!j.contains("target") || !j["target"].is_string()) {
        FieldScope scope(ctx, "target");
        ctx.Error("expected the path of the target object");
        return false;
    }
    if (!j.contains("op") || !j["op"].is_string()) {
        FieldScope scope(ctx, "op");
        ctx.Error("expected the name of an operation");
        return false;
    }
    const std::string path = j["target"].get<std::string>();
    const std::string opName = j["op"].get<std::string>();
    GameObject* target = ctx.FindObject(path);
    if (target == nullptr) {
        FieldScope scope(ctx, "target");
        ctx.Error("no object at path '" + path + "'");
        return false;
    }
    // Stays null when no "component" is given, and then any component may supply the operation.
    const TypeInfo* wanted = nullptr;
    if (j.contains("component")) {
        FieldScope scope(ctx, "component");
        if (!j["component"].is_string() ||
            (wanted = ctx.Registry().Find(j["component"].get<std::string>())) == nullptr) {
            ctx.Error("expected the name of a component type");
            return false;
        }
    }
    // The first match in component order wins: if two components both have the operation, only
    // "component" can select the later one. out.op must be null on entry, as it also tells whether
    // the search succeeded.
    for (const auto& c : target->components()) {
        const TypeInfo* type = ctx.Registry().Of(*c);
        if (type == nullptr || (wanted != nullptr && !type->IsA(*wanted))) continue;
        if (const OpInfo* op = type->FindOp(opName)) {
            out.target = Handle<Component>(c.get());
            out.op = op;
            break;
        }
    }
    if (out.op == nullptr) {
        FieldScope scope(ctx, "op");
        ctx.Error("the object '" + path + "' has no component with an operation named '" + opName +
                  "'");
        return false;
    }
    const ArgKind takes = out.op->arg;
    // A fixed argument takes precedence over the event's. For an int event and an int operation,
    // "arg": 5 passes 5 on each raise, while leaving it out passes the raised value.
    if (j.contains("arg")) {
        if (takes == ArgKind::None) {
            FieldScope scope(ctx, "arg");
            ctx.Error("the operation '" + opName + "' takes no argument");
            return false;
        }
        return ReadFixedArg(j["arg"], takes, ctx, out.fixedArg);
    }
    if (takes == ArgKind::None) return true;
    // ArgKind::None has been ruled out above, so an event with no argument or with several never
    // matches here.
    if (takes == eventArg) {
        out.passEventArg = true;
        return true;
    }
    FieldScope scope(ctx, "op");
    ctx.Error("the operation '" + opName + "' takes " + ArgKindName(takes) + " but the event passes " +
              ArgKindName(eventArg) + "; give the listener an \"arg\"");
    return false;
}

}  // namespace tp
