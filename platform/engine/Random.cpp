/*
 * One generator, shared by all callers and built on first use with a fixed seed, so draws before
 * Seed repeat in every run.
 */
#include "platform/engine/Random.h"

namespace tp {
namespace {

struct Shared {
    std::uint32_t seed = 5489u;
    RandomStream stream{5489u};
};

Shared& State() {
    static Shared state;
    return state;
}

}  // namespace

void Random::Seed(std::uint32_t seed) {
    State().seed = seed;
    State().stream = RandomStream(seed);
}

float Random::Value() { return State().stream.Value(); }

std::uint32_t Random::seed() { return State().seed; }

}  // namespace tp
