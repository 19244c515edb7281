#pragma once
// One queue of timed work: delayed calls of an operation and resumptions of waiting routines.
// Both follow one rule: an entry runs once game time reaches its due time, never in the frame
// that scheduled it; entries due together run earliest due time first, then in the order they
// were scheduled. An entry whose component has gone is dropped (a routine's frame destroyed).

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/engine/Coroutine.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"

namespace tp {

class Component;
struct OpInfo;

class TimedQueue {
public:
    using RoutineHandle = std::coroutine_handle<Routine::promise_type>;

    TimedQueue() = default;
    ~TimedQueue();
    TimedQueue(const TimedQueue&) = delete;
    TimedQueue& operator=(const TimedQueue&) = delete;

    // The operation (one without an argument) is called on target at game time `due`, in frame
    // `minFrame` at the earliest.
    void AddCall(Component& target, const OpInfo& op, double due, long minFrame);
    // The routine resumes at game time `due`, in frame `minFrame` at the earliest; it ends
    // with the component its promise names as owner.
    void AddResume(RoutineHandle routine, double due, long minFrame);

    void CancelCalls(const Component& target, std::string_view op);
    size_t CallCount(const Component& target, std::string_view op) const;
    size_t callCount() const;     // calls not run yet, those of gone components included
    size_t routineCount() const;  // routines waiting

    // Runs what is due at game time `now` in frame `frame`. Work scheduled meanwhile waits for
    // a later frame.
    void RunDue(double now, long frame);
    // Drops every entry, destroying the waiting routines' frames.
    void Clear();

private:
    struct Entry {
        Handle<Component> owner;
        const OpInfo* op = nullptr;  // a delayed call's operation
        RoutineHandle routine;       // or a routine to resume
        double due = 0;
        long minFrame = 0;
        unsigned long seq = 0;
    };
    void Run(Entry& entry);

    std::vector<Entry> entries_;
    std::vector<Entry> due_;  // reused each frame, so a steady frame allocates nothing
    unsigned long seq_ = 0;
};

}  // namespace tp
