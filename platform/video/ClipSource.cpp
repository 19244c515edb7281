/*
 * Numbers clip sources from 1 upward with one counter shared by the process.
 */
#include "platform/video/ClipSource.h"

#include <atomic>

namespace tp::video {

ClipSource::ClipSource() {
    static std::atomic<std::uint64_t> next{1};
    // Relaxed order is enough, as the atomic add alone keeps the numbers distinct across threads.
    serial_ = next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace tp::video
