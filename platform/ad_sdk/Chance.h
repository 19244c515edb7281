#pragma once
// Seeded yes-or-no draws for the simulated networks.

#include <cstdint>

#include "platform/engine/Random.h"

namespace tp::adsdk {

class Chance {
public:
    explicit Chance(std::uint32_t seed) : stream_(seed) {}
    // True with probability p: never for 0, always for 1.
    bool Draw(double p) {
        if (p <= 0) return false;
        if (p >= 1) return true;
        return stream_.Uniform() < p;
    }

private:
    RandomStream stream_;
};

}  // namespace tp::adsdk
