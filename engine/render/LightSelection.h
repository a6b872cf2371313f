#pragma once
#include "engine/render/RenderTypes.h"
#include <span>

namespace engine {

// The most point lights the shader takes for one draw.
inline constexpr int maxPointLightsPerDraw = 8;

// Light falloff with distance, 1 at the light, 0 at its range and beyond (the shader's curve).
float pointLightFalloff(float distance, float range);

// Chooses the point lights that light an object (a sphere around its bounds): at most `limit`
// (and at most out.size()), strongest effect on it first; lights out of reach are never
// chosen, the rest beyond the limit are left out. Writes indices into `lights`; returns how many.
int selectPointLights(std::span<const Light> lights, const glm::vec3& centre, float radius, int limit,
                      std::span<int> out);

} // namespace engine
