#pragma once
// A simulated network's own clock: work due at an unscaled time, run by the network's tick,
// never in the frame that asked for it. It keeps running while the game is paused.

#include <functional>
#include <vector>

#include "platform/engine/Engine.h"

namespace tp::adsdk {

class NetworkClock {
public:
    explicit NetworkClock(const Engine& engine) : engine_(engine) {}

    double now() const { return engine_.unscaledTime(); }
    // Runs fn once `seconds` have passed, in a later frame than this one.
    void After(double seconds, std::function<void()> fn);
    // Runs what is due, earliest first (in order of asking when equal).
    void Run();
    size_t pending() const { return entries_.size(); }

private:
    struct Entry {
        double due;
        long afterFrame;
        unsigned long seq;
        std::function<void()> fn;
    };
    const Engine& engine_;
    std::vector<Entry> entries_;
    std::vector<Entry> due_;  // kept to spare an allocation each frame
    unsigned long seq_ = 0;
};

}  // namespace tp::adsdk
