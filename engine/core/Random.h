#pragma once
#include <cstdint>

namespace engine {

// The one shared generator. Its own algorithm (xoshiro128**) so a seed gives the same game on
// every platform and standard library.
class Random {
public:
    explicit Random(std::uint32_t seed = 1) { setSeed(seed); }

    // Ignored while a fixed seed is forced (--seed): the game's own seeding must not override it.
    void setSeed(std::uint32_t seed);
    void forceSeed(std::uint32_t seed);
    bool seedForced() const { return forced_; }

    // Integers in [a, b) (a when b <= a); floats in [a, b] and value() in [0, 1].
    int range(int a, int b);
    float range(float a, float b);
    float value();

    std::uint32_t nextU32();

private:
    void reseed(std::uint32_t seed);
    std::uint32_t s_[4] = {};
    bool forced_ = false;
};

} // namespace engine
