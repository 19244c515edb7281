/*
 * Keeps each reason at most once, so a single clear removes it however often it was set.
 */
#include "platform/engine/PauseReasons.h"

#include <algorithm>

namespace tp {

void PauseReasons::Set(std::string_view reason, bool paused) {
    auto it = std::find(reasons_.begin(), reasons_.end(), reason);
    if (paused && it == reasons_.end()) reasons_.emplace_back(reason);
    if (!paused && it != reasons_.end()) reasons_.erase(it);
}

}  // namespace tp
