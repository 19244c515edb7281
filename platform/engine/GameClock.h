#pragma once
// The engine's clock: time since launch, game time (which stops while the game is paused), the
// last frame's step and the frame count.

namespace tp {

class GameClock {
public:
    // Moves to a new frame at unscaledNow (seconds since launch; an earlier time than the last
    // one counts as no time). The first frame takes no step.
    void Step(double unscaledNow, bool paused);

    double time() const { return time_; }
    double unscaledTime() const { return unscaled_; }
    float deltaTime() const { return delta_; }
    long frame() const { return frame_; }

private:
    double unscaled_ = 0;
    double time_ = 0;
    float delta_ = 0;
    long frame_ = 0;
    bool firstFrame_ = true;
};

}  // namespace tp
