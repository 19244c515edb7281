#pragma once
// A network's multicast event. Subscriptions belong to a component: one whose component is
// gone is never called again and is dropped. A raise calls the subscriptions present when it
// began, in the order they were made. Subscribing and raising are traced as
// "sdk NETWORK subscribe NAME" and "sdk NETWORK event NAME ARGS".

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ad_sdk/AdRecords.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"

namespace tp::adsdk {

// How an event argument reads in the trace; records with nothing worth tracing read as "".
std::string TraceText(const std::string& text);  // an empty string reads as ""
std::string TraceText(int value);
inline std::string TraceText(const SdkConfiguration&) { return {}; }
inline std::string TraceText(const AdInfo&) { return {}; }
inline std::string TraceText(const ErrorInfo& e) { return std::to_string(e.code); }
std::string TraceText(const Reward& r);
inline std::string TraceText(const FallbackError& e) { return std::to_string(e.code); }

template <class... Args>
class SdkEvent {
public:
    using Fn = std::function<void(const Args&...)>;

    SdkEvent(const Engine& engine, std::string_view network, std::string_view name)
        : engine_(engine), network_(network), name_(name) {}
    SdkEvent(const SdkEvent&) = delete;
    SdkEvent& operator=(const SdkEvent&) = delete;

    const std::string& name() const { return name_; }

    void Subscribe(Component& owner, Fn fn) {
        if (engine_.tracing()) engine_.Trace(TraceEvent::AdNetwork(network_, "subscribe " + name_));
        entries_.push_back(std::make_shared<Entry>(Entry{Handle<Component>(&owner), &owner, std::move(fn)}));
    }
    // Removes every subscription of the component.
    void Unsubscribe(const Component& owner) {
        std::erase_if(entries_, [&](const auto& e) { return e->key == &owner || !e->owner; });
    }
    // Subscriptions whose component is still alive.
    size_t subscriptionCount() const {
        size_t n = 0;
        for (const auto& e : entries_) n += e->owner ? 1 : 0;
        return n;
    }

    void Raise(const Args&... args) {
        if (engine_.tracing()) {
            std::string line = "event " + name_;
            for (const std::string& part : {TraceText(args)...})
                if (!part.empty()) line += " " + part;
            engine_.Trace(TraceEvent::AdNetwork(network_, std::move(line)));
        }
        std::erase_if(entries_, [](const auto& e) { return !e->owner; });
        if (entries_.empty()) return;
        auto current = entries_;
        for (const auto& e : current)
            if (e->owner) e->fn(args...);
    }

private:
    struct Entry {
        Handle<Component> owner;
        const Component* key;
        Fn fn;
    };
    const Engine& engine_;
    std::string network_;
    std::string name_;
    std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace tp::adsdk
