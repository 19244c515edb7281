#pragma once
// One shared object per type, for the layers above the engine (the video system, the ad
// networks, the player's profile): they are found by their type.

#include <memory>
#include <typeindex>
#include <unordered_map>

namespace tp {

class Services {
public:
    template <class T>
    T* Get() const {
        auto it = byType_.find(typeid(T));
        return it == byType_.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    // Replaces the service of that type, if there was one.
    template <class T>
    T& Set(std::shared_ptr<T> service) {
        T& ref = *service;
        byType_[typeid(T)] = std::move(service);
        return ref;
    }
    void Clear() { byType_.clear(); }

private:
    std::unordered_map<std::type_index, std::shared_ptr<void>> byType_;
};

}  // namespace tp
