/*
 * Evaluates keyframed curves and folds a running clip time onto the clip's own time line. A player
 * passes its growing time through wrapTime, then hands the result to sampleCurve for each curve.
 * Nothing here sorts, so keys must arrive in ascending time.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

float AnimationClip::duration() const {
    if (length > 0) return length;
    float last = 0;
    for (const auto& c : curves)
        if (!c.keys.empty()) last = std::max(last, c.keys.back().time);
    return last;
}

namespace {

// Slope at key i for the smooth curve: level at both ends, through the neighbours inside.
glm::vec3 smoothSlope(const std::vector<AnimationKey>& keys, std::size_t i) {
    if (i == 0 || i + 1 >= keys.size()) return glm::vec3(0);
    const float span = keys[i + 1].time - keys[i - 1].time;
    if (span <= 0) return glm::vec3(0);
    return (keys[i + 1].value - keys[i - 1].value) / span;
}

} // namespace

glm::vec3 sampleCurve(const AnimationCurve& curve, float time) {
    const auto& keys = curve.keys;
    if (keys.empty()) return glm::vec3(0);
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The returns above leave time strictly between the first and last key, so next is neither
    // begin nor end and i0 is valid. With keys at 0, 1 and 3, time 2 gives i1 = 2, i0 = 1 and u =
    // 0.5.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const AnimationKey& k) { return t < k.time; });
    const std::size_t i1 = static_cast<std::size_t>(next - keys.begin());
    const std::size_t i0 = i1 - 1;
    const AnimationKey& a = keys[i0];
    const AnimationKey& b = keys[i1];
    const float span = b.time - a.time;
    if (span <= 0) return b.value;
    const float u = (time - a.time) / span;
    if (curve.interpolation == Interpolation::Linear) return a.value + (b.value - a.value) * u;

    // Cubic Hermite segment.
    const float u2 = u * u;
    const float u3 = u2 * u;
    const float h00 = 2 * u3 - 3 * u2 + 1;
    const float h10 = u3 - 2 * u2 + u;
    const float h01 = -2 * u3 + 3 * u2;
    const float h11 = u3 - u2;
    // Slopes are per second while u runs from 0 to 1, so span converts them.
    return h00 * a.value + h10 * span * smoothSlope(keys, i0) + h01 * b.value +
           h11 * span * smoothSlope(keys, i1);
}

float wrapTime(WrapMode mode, float time, float length) {
    if (length <= 0) return 0;
    switch (mode) {
    case WrapMode::Once:
    case WrapMode::ClampForever:
        return std::clamp(time, 0.0f, length);
    case WrapMode::Loop: {
        // fmod keeps the sign of time: -0.5 with length 2 stays -0.5 and is moved to 1.5.
        const float t = std::fmod(time, length);
        return t < 0 ? t + length : t;
    }
    case WrapMode::PingPong: {
        // One period is there and back: with length 2, time 3 gives 4 - 3 = 1.
        float t = std::fmod(time, 2 * length);
        if (t < 0) t += 2 * length;
        return t > length ? 2 * length - t : t;
    }
    }
    return 0;
}

} // namespace engine
