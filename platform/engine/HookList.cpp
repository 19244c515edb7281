#include "platform/engine/HookList.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace tp {

int HookList::Add(std::function<void()> hook) {
    const int id = nextId_++;
    (running_ ? added_ : hooks_).push_back({id, true, std::move(hook)});
    return id;
}

void HookList::Remove(int id) {
    for (auto* list : {&hooks_, &added_})
        for (Hook& h : *list)
            if (h.id == id && h.live) {
                h.live = false;  // erased after the run: it may be the hook running now
                dirty_ = true;
            }
    if (!running_) Sweep();
}

void HookList::Run() {
    if (running_) return;  // a hook that runs its own list again would run every hook twice
    running_ = true;
    for (size_t i = 0; i < hooks_.size(); ++i)
        if (hooks_[i].live) hooks_[i].fn();
    running_ = false;
    Sweep();
}

void HookList::Sweep() {
    if (!added_.empty()) {
        std::move(added_.begin(), added_.end(), std::back_inserter(hooks_));
        added_.clear();
    }
    if (!dirty_) return;
    dirty_ = false;
    std::erase_if(hooks_, [](const Hook& h) { return !h.live; });
}

void HookList::Clear() {
    // Taken out first: a hook's captures, destroyed here, may remove other hooks.
    auto hooks = std::move(hooks_);
    auto added = std::move(added_);
    hooks_.clear();
    added_.clear();
}

}  // namespace tp
