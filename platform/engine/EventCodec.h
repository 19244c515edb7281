#pragma once
// Scene data for an event: a list of listeners, each {"target": PATH, "op": NAME} with an
// optional "component" (type name, when several components of the object have NAME) and an
// optional fixed "arg" for an operation that takes one argument the event does not pass.

#include <string>

#include "platform/engine/Event.h"
#include "platform/engine/FieldCodec.h"

namespace tp {

// Finds the operation and checks the argument; reports problems and returns false.
bool ResolvePersistentListener(const nlohmann::json& j, ArgKind eventArg, FieldContext& ctx,
                               PersistentListener& out);

template <class... Args>
struct FieldCodec<Event<Args...>> {
    static void Read(Event<Args...>& out, const nlohmann::json& j, FieldContext& ctx) {
        if (!j.is_array())
            return ctx.Error("expected an array of listeners, found " + JsonTypeName(j));
        for (size_t i = 0; i < j.size(); ++i) {
            FieldScope scope(ctx, std::to_string(i));
            nlohmann::json entry = j[i];
            ctx.Defer([&out, entry](FieldContext& c) {
                PersistentListener listener;
                if (ResolvePersistentListener(entry, Event<Args...>::kEventArg, c, listener))
                    out.AddPersistent(std::move(listener));
            });
        }
    }
};

}  // namespace tp
