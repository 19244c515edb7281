/*
 * Looks up an operation by name among the components of active objects and calls it without an
 * argument. Both public functions search afresh, so no component pointer is kept between calls.
 */
#include "platform/frontend/SceneAction.h"

namespace tp::frontend {
namespace {

struct Found {
    Component* component = nullptr;
    const OpInfo* op = nullptr;
};

Found Find(const Engine& engine, std::string_view name) {
    Found found;
    engine.ForEachObject([&](GameObject& o) {
        // The walk goes on after a match, so this test keeps the first one from being overwritten.
        if (found.component != nullptr || !o.activeInHierarchy()) return;
        for (const auto& c : o.components()) {
            const TypeInfo* type = engine.registry().Of(*c);
            const OpInfo* op = type != nullptr ? type->FindOp(name) : nullptr;
            // An operation of that name that takes an argument is passed over and the search
            // continues.
            if (op != nullptr && op->arg == ArgKind::None) {
                found = {c.get(), op};
                return;
            }
        }
    });
    return found;
}

}  // namespace

bool HasSceneOperation(const Engine& engine, std::string_view op) {
    return Find(engine, op).component != nullptr;
}

bool CallSceneOperation(Engine& engine, std::string_view op) {
    Found found = Find(engine, op);
    if (found.component == nullptr) return false;
    found.op->call(*found.component, Arg{});
    return true;
}

}  // namespace tp::frontend
