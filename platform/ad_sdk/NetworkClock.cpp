#include "platform/ad_sdk/NetworkClock.h"

#include <algorithm>

namespace tp::adsdk {

void NetworkClock::After(double seconds, std::function<void()> fn) {
    entries_.push_back({now() + std::max(0.0, seconds), engine_.frame(), seq_++, std::move(fn)});
}

void NetworkClock::Run() {
    // Work that comes due while running (an event answered by another call) waits for the
    // next frame, because it was asked for in this one.
    if (entries_.empty()) return;
    const double t = now();
    const long frame = engine_.frame();
    std::vector<Entry>& due = due_;  // only After runs from inside fn, never Run
    due.clear();
    size_t keep = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.afterFrame < frame && e.due <= t + 1e-9) {
            due.push_back(std::move(e));
        } else {
            if (keep != i) entries_[keep] = std::move(e);
            ++keep;
        }
    }
    entries_.resize(keep);
    std::sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) {
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    for (auto& e : due) e.fn();
    due.clear();
}

}  // namespace tp::adsdk
