/*
 * Keeps calls and suspended routines in one unordered list and picks out the due ones each frame.
 * RunDue moves them from entries_ to due_, sorts them and passes each to Run, so work scheduled by
 * a running entry lands in entries_ and is not seen in that pass. The queue owns the frames of the
 * routines it holds: a frame is destroyed when its routine finishes, its owner goes or the queue
 * is cleared.
 */
#include "platform/engine/TimedQueue.h"

#include <algorithm>
#include <utility>

#include "platform/engine/Component.h"
#include "platform/engine/Reflection.h"

namespace tp {

namespace {
// Summed frame times can fall just short of a due time: ten steps of 0.1 add up to slightly less
// than 1.0 in doubles.
constexpr double kTimeEpsilon = 1e-9;
}

TimedQueue::~TimedQueue() {
    Clear();
}

void TimedQueue::AddCall(Component& target, const OpInfo& op, double due, long minFrame) {
    entries_.push_back({Handle<Component>(&target), &op, {}, due, minFrame, seq_++});
}

void TimedQueue::AddResume(RoutineHandle routine, double due, long minFrame) {
    entries_.push_back({routine.promise().owner, nullptr, routine, due, minFrame, seq_++});
}

void TimedQueue::CancelCalls(const Component& target, std::string_view op) {
    std::erase_if(entries_, [&](const Entry& e) {
        return e.op != nullptr && e.owner.get() == &target && e.op->name == op;
    });
}

size_t TimedQueue::CallCount(const Component& target, std::string_view op) const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return e.op != nullptr && e.owner.get() == &target && e.op->name == op;
    }));
}

size_t TimedQueue::callCount() const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.op; }));
}

// An entry is either a call, with op set, or a routine, so the rest are routines.
size_t TimedQueue::routineCount() const {
    return entries_.size() - callCount();
}

void TimedQueue::RunDue(double now, long frame) {
    if (entries_.empty()) return;
    due_.clear();
    // Entries that stay are shifted down over the gaps in one pass; keep is the next free place.
    // With keep equal to i, the entry is already there and must not be moved onto itself.
    size_t keep = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        const bool gone = !e.owner;
        if (gone && e.op != nullptr) continue;  // a call ended with its component
        // A gone routine's frame is destroyed with the due ones, once this scan is over, since
        // destroying it may schedule more.
        if (gone || (frame >= e.minFrame && now + kTimeEpsilon >= e.due))
            due_.push_back(std::move(e));
        else if (keep != i)
            entries_[keep++] = std::move(e);
        else
            ++keep;
    }
    entries_.resize(keep);
    std::sort(due_.begin(), due_.end(), [](const Entry& a, const Entry& b) {
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    for (Entry& e : due_) Run(e);
    due_.clear();
}

void TimedQueue::Run(Entry& e) {
    // Read again here: gone routines arrive with no owner, and are destroyed below without being
    // resumed.
    Component* owner = e.owner.get();
    if (e.op != nullptr) {
        if (owner != nullptr) e.op->call(*owner, Arg{});
        return;
    }
    if (owner != nullptr) {
        e.routine.resume();
        if (!e.routine.done()) return;  // waits again: its next entry is in the queue
    }
    e.routine.destroy();
}

void TimedQueue::Clear() {
    // Taken out first: a frame's destruction may reach back into the queue.
    auto entries = std::move(entries_);
    entries_.clear();
    // Calls hold a null routine handle and are simply dropped.
    for (Entry& e : entries)
        if (e.routine) e.routine.destroy();
}

}  // namespace tp
