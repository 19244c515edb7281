#pragma once
// Callbacks that run in the order they were added, each removable by the id it was given. A
// hook may add or remove hooks while the list runs: one removed runs no more (not even later in
// the same run), one added runs from the next run on.

#include <functional>
#include <vector>

namespace tp {

class HookList {
public:
    int Add(std::function<void()> hook);
    // An unknown id, or one removed before, changes nothing.
    void Remove(int id);
    void Run();
    void Clear();

private:
    struct Hook {
        int id;
        bool live;
        std::function<void()> fn;
    };
    void Sweep();

    std::vector<Hook> hooks_;
    std::vector<Hook> added_;  // while running, so no running hook moves in memory
    bool running_ = false;
    bool dirty_ = false;
    int nextId_ = 1;
};

}  // namespace tp
