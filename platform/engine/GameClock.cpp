/*
 * Advances the frame count and both clocks; a backward time gives a zero step, and pausing holds
 * game time but not unscaled time.
 */
#include "platform/engine/GameClock.h"

#include <algorithm>

namespace tp {

void GameClock::Step(double unscaledNow, bool paused) {
    double delta = 0;
    if (firstFrame_) {
        firstFrame_ = false;
    } else {
        delta = std::max(0.0, unscaledNow - unscaled_);
    }
    unscaled_ = std::max(unscaled_, unscaledNow);
    ++frame_;
    if (!paused) time_ += delta;
    delta_ = paused ? 0.0f : static_cast<float>(delta);
}

}  // namespace tp
