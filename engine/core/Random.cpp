/*
 * Produces a repeatable number stream from four words of state, which seeding fills from a single
 * 32-bit seed. The range and value functions draw from nextU32, so an extra draw shifts the
 * results that follow.
 */
#include "engine/core/Random.h"

namespace engine {

namespace {
std::uint32_t rotl(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}
std::uint32_t splitmix(std::uint64_t& s) {
    std::uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 16);
}
} // namespace

void Random::reseed(std::uint32_t seed) {
    std::uint64_t s = seed;
    for (auto& w : s_) w = splitmix(s);
    // An all-zero state would yield zeros forever.
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

void Random::setSeed(std::uint32_t seed) {
    if (!forced_) reseed(seed);
}

void Random::forceSeed(std::uint32_t seed) {
    forced_ = true;
    reseed(seed);
}

std::uint32_t Random::nextU32() {
    const std::uint32_t result = rotl(s_[1] * 5, 7) * 9;
    const std::uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 11);
    return result;
}

int Random::range(int a, int b) {
    if (b <= a) return a;
    // Widened to 64 bits because b - a can overflow an int. For range(3, 7) the span is 4, and a
    // draw of 10 gives 3 + 10 % 4 = 5.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    return static_cast<int>(a + static_cast<std::int64_t>(nextU32() % span));
}

float Random::value() {
    // The largest draws and the divisor both round to 4294967296 as floats, so exactly 1 is
    // possible.
    return static_cast<float>(nextU32()) / 4294967295.0f;
}

float Random::range(float a, float b) {
    return a + (b - a) * value();
}

} // namespace engine
