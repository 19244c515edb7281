#pragma once
// Clocks that drive the frames: real time for the player, a virtual clock of whole frames for
// headless runs and tests (exact, and the same on every machine).

#include <chrono>

namespace tp {

class VirtualClock {
public:
    explicit VirtualClock(int framesPerSecond = 60) : fps_(framesPerSecond) {}
    double Now() const { return static_cast<double>(frames_) / fps_; }
    void Tick() { ++frames_; }
    long frames() const { return frames_; }
    int framesPerSecond() const { return fps_; }

private:
    int fps_;
    long frames_ = 0;
};

class RealClock {
public:
    RealClock() : start_(std::chrono::steady_clock::now()) {}
    double Now() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

private:
    std::chrono::steady_clock::time_point start_;
};

}  // namespace tp
