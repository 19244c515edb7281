#pragma once
// Weak references to engine objects. A handle tests as none when it is empty or when its
// object has been destroyed, so no stale reference can reach freed memory.

#include <memory>
#include <type_traits>

namespace tp {

class EngineObject;

// Shared between an object and every handle to it; cleared when the object dies.
struct LifeToken {
    EngineObject* object = nullptr;
};

// Base of everything a handle can point at (game objects and components).
class EngineObject {
public:
    EngineObject() : token_(std::make_shared<LifeToken>(LifeToken{this})) {}
    EngineObject(const EngineObject&) = delete;
    EngineObject& operator=(const EngineObject&) = delete;
    virtual ~EngineObject() { token_->object = nullptr; }

    const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }

private:
    std::shared_ptr<LifeToken> token_;
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object) {
        if (object != nullptr) token_ = static_cast<const EngineObject*>(object)->lifeToken();
        ptr_ = object;
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& other) : token_(other.token_), ptr_(other.ptr_) {}

    // The object, or nullptr when the handle is empty or its object is gone.
    T* get() const { return (token_ && token_->object != nullptr) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        token_.reset();
        ptr_ = nullptr;
    }

    friend bool operator==(const Handle& a, const Handle& b) { return a.get() == b.get(); }
    friend bool operator==(const Handle& a, const T* b) { return a.get() == b; }

private:
    template <class U>
    friend class Handle;
    std::shared_ptr<LifeToken> token_;
    T* ptr_ = nullptr;
};

// True when the handle is empty or refers to a destroyed object.
template <class T>
bool IsNone(const Handle<T>& h) {
    return !h;
}

}  // namespace tp
