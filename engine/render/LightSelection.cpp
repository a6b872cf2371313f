/*
 * Ranks point lights by how strongly they reach a sphere and keeps the strongest few. One pass
 * over the lights scores each candidate with the falloff curve at the sphere's nearest point, then
 * inserts it into two parallel lists, scores and output indices, which must shift together to stay
 * matched.
 */
#include "engine/render/LightSelection.h"
#include <algorithm>
#include <array>

namespace engine {

float pointLightFalloff(float distance, float range) {
    if (range <= 0.0f) return 0.0f;
    const float t = std::clamp(distance / range, 0.0f, 1.0f);
    // At half the range t is 0.5, f is 0.75 and the result 0.5625.
    const float f = 1.0f - t * t;
    return f * f;
}

int selectPointLights(std::span<const Light> lights, const glm::vec3& centre, float radius, int limit,
                      std::span<int> out) {
    const int capacity = std::min(limit, static_cast<int>(out.size()));
    if (capacity <= 0) return 0;
    // Kept sorted by strength, strongest first; an insertion keeps it allocation-free.
    std::array<float, maxPointLightsPerDraw> strength{};
    const int kept = std::min(capacity, maxPointLightsPerDraw);
    int count = 0;
    for (std::size_t i = 0; i < lights.size(); ++i) {
        const Light& light = lights[i];
        if (light.kind != LightKind::point || light.intensity <= 0.0f) continue;
        // A light inside the sphere has gap 0 and counts at full intensity.
        const float gap = std::max(glm::distance(light.position, centre) - radius, 0.0f);
        if (gap >= light.range) continue;
        const float s = light.intensity * pointLightFalloff(gap, light.range);
        // With the list full, a light must beat the weakest kept one; on a tie the earlier light
        // stays.
        if (count == kept && s <= strength[static_cast<std::size_t>(count - 1)]) continue;
        // A full list reuses its last slot, which drops the weakest light.
        int slot = count < kept ? count++ : count - 1;
        while (slot > 0 && strength[static_cast<std::size_t>(slot - 1)] < s) {
            strength[static_cast<std::size_t>(slot)] = strength[static_cast<std::size_t>(slot - 1)];
            out[static_cast<std::size_t>(slot)] = out[static_cast<std::size_t>(slot - 1)];
            --slot;
        }
        strength[static_cast<std::size_t>(slot)] = s;
        out[static_cast<std::size_t>(slot)] = static_cast<int>(i);
    }
    return count;
}

} // namespace engine
