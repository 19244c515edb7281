#pragma once
// Routines: C++20 coroutines that co_await a timed wait in game seconds. A wait resumes at the
// earliest in the next frame, and a routine ends with the component that started it.

#include <exception>
#include <utility>

#include "platform/engine/Coroutine.h"
#include "platform/engine/Handle.h"

namespace tp {

class Engine;
class Component;

class Routine {
public:
    struct promise_type {
        Engine* engine = nullptr;    // set when the routine starts
        Handle<Component> owner;     // the routine ends with it

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };

    Routine() = default;
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    std::coroutine_handle<promise_type> release() { return std::exchange(handle_, {}); }

private:
    std::coroutine_handle<promise_type> handle_;
};

// co_await WaitSeconds{s}: resumes once s game seconds have passed, never in the same frame.
struct WaitSeconds {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};

}  // namespace tp
