#pragma once
// The shared random generator. Its sequence depends only on the seed, on every platform.

#include <cstdint>
#include <random>

namespace tp {

class Random {
public:
    static void Seed(std::uint32_t seed);
    // A value in [0, 1], both ends included.
    static float Value();
    static std::uint32_t seed();
};

// A generator of its own, for subsystems that must replay independently of game draws.
class RandomStream {
public:
    explicit RandomStream(std::uint32_t seed) : engine_(seed) {}
    float Value() { return static_cast<float>(engine_() >> 8) * (1.0f / 16777215.0f); }
    double Uniform() { return static_cast<double>(engine_() >> 5) * (1.0 / 134217727.0); }

private:
    std::mt19937 engine_;
};

}  // namespace tp
