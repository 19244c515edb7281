#pragma once
// Multicast events. Listeners set in scene data (a target and an operation name) are called
// first, then listeners added by code, in the order they were added. A raise calls the
// listeners present when it began; listeners removed during it are still called by it.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/Arg.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"

namespace tp {

inline Arg ToArg(const std::string& s) { return s; }
inline Arg ToArg(bool b) { return b; }
inline Arg ToArg(int i) { return i; }
inline Arg ToArg(float f) { return f; }
inline Arg ToArg(GameObject* o) { return Handle<GameObject>(o); }
inline Arg ToArg(Component* c) { return Handle<GameObject>(c ? c->gameObject() : nullptr); }

template <class T>
constexpr ArgKind ArgKindFor() {
    using P = std::remove_cvref_t<std::remove_pointer_t<std::remove_cvref_t<T>>>;
    if constexpr (std::is_same_v<P, std::string>) return ArgKind::String;
    else if constexpr (std::is_same_v<P, bool>) return ArgKind::Bool;
    else if constexpr (std::is_same_v<P, int>) return ArgKind::Int;
    else if constexpr (std::is_same_v<P, float>) return ArgKind::Float;
    else if constexpr (std::is_base_of_v<Component, P> || std::is_same_v<P, GameObject>)
        return ArgKind::Object;
    else return ArgKind::None;
}

// A listener set in scene data: an operation of a component, with the event's own argument
// passed on, or a fixed argument, or none.
struct PersistentListener {
    Handle<Component> target;
    const OpInfo* op = nullptr;
    Arg fixedArg;
    bool passEventArg = false;
};

template <class... Args>
class Event {
public:
    using Fn = std::function<void(Args...)>;
    static constexpr ArgKind kEventArg =
        sizeof...(Args) == 1 ? ArgKindFor<std::tuple_element_t<0, std::tuple<Args..., void>>>()
                             : ArgKind::None;

    // An anonymous listener; it can only go with RemoveAllListeners.
    void AddListener(Fn fn) { code_.push_back(std::make_shared<Entry>(Entry{nullptr, {}, {}, false, std::move(fn)})); }
    // A listener identified by its target and operation, so the same pair removes it.
    void AddListener(const void* target, std::string_view op, Fn fn) {
        code_.push_back(std::make_shared<Entry>(Entry{target, std::string(op), {}, false, std::move(fn)}));
    }
    // As above, and never called once the owning component is destroyed.
    void AddListener(Component* owner, std::string_view op, Fn fn) {
        code_.push_back(std::make_shared<Entry>(
            Entry{owner, std::string(op), Handle<Component>(owner), true, std::move(fn)}));
    }
    void RemoveListener(const void* target, std::string_view op) {
        std::erase_if(code_, [&](const auto& e) { return e->target == target && e->op == op; });
    }
    // Removes every listener added by code; those from scene data stay.
    void RemoveAllListeners() { code_.clear(); }
    // Removes the code listeners bound to an owner, whatever their operation.
    void RemoveListenersOf(const void* owner) {
        std::erase_if(code_, [&](const auto& e) { return e->target == owner; });
    }

    void AddPersistent(PersistentListener listener) { persistent_.push_back(std::move(listener)); }
    const std::vector<PersistentListener>& persistentListeners() const { return persistent_; }
    size_t listenerCount() const { return code_.size(); }

    void Raise(Args... args) {
        if (persistent_.empty() && code_.empty()) return;
        auto persistent = persistent_;
        auto code = code_;
        for (const auto& p : persistent) {
            Component* target = p.target.get();
            if (target == nullptr || p.op == nullptr) continue;
            if (p.passEventArg) {
                if constexpr (sizeof...(Args) == 1) p.op->call(*target, ToArg(args...));
            } else {
                p.op->call(*target, p.fixedArg);
            }
        }
        for (const auto& e : code) {
            if (e->bound && !e->owner) continue;
            e->fn(args...);
        }
    }

private:
    struct Entry {
        const void* target;
        std::string op;
        Handle<Component> owner;
        bool bound;
        Fn fn;
    };
    std::vector<PersistentListener> persistent_;
    std::vector<std::shared_ptr<Entry>> code_;
};

}  // namespace tp
