/*
 * Checks how a point light fades with distance and how the strongest lights for one object are
 * picked out of a scene's list. The tests build small lists, pass selectPointLights an object
 * position, a radius and a limit, then read the returned count and the indices it wrote into the
 * caller's array. Those indices refer to the full list, whatever kinds of light it holds.
 */
#include "engine/render/LightSelection.h"
#include <array>
#include <gtest/gtest.h>
#include <vector>

namespace engine {
namespace {

Light point(const glm::vec3& position, float range, float intensity) {
    Light l;
    l.kind = LightKind::point;
    l.position = position;
    l.range = range;
    l.intensity = intensity;
    return l;
}

TEST(LightSelectionTest, falloffRunsFromOneAtTheLightToZeroAtItsRange) {
    EXPECT_FLOAT_EQ(pointLightFalloff(0.0f, 10.0f), 1.0f);
    EXPECT_FLOAT_EQ(pointLightFalloff(10.0f, 10.0f), 0.0f);
    EXPECT_FLOAT_EQ(pointLightFalloff(15.0f, 10.0f), 0.0f);
    // A range of zero has to yield 0, not the infinity or NaN that dividing by it would give.
    EXPECT_FLOAT_EQ(pointLightFalloff(1.0f, 0.0f), 0.0f);
    float previous = 1.0f;
    for (float d = 0.5f; d < 10.0f; d += 0.5f) {
        const float f = pointLightFalloff(d, 10.0f);
        EXPECT_LT(f, previous);
        previous = f;
    }
}

TEST(LightSelectionTest, theLimitKeepsTheStrongestLightsStrongestFirst) {
    std::vector<Light> lights;
    Light sun;
    sun.kind = LightKind::directional;
    lights.push_back(sun);
    // The sun holds index 0, so the lamp at x = i has index i + 1. All ten share range and
    // intensity, which leaves distance to decide.
    for (int i = 0; i < 10; ++i) lights.push_back(point({static_cast<float>(i), 0, 0}, 20.0f, 1.0f));
    std::array<int, maxPointLightsPerDraw> chosen{};
    // The object sits at x = 2.2: lights 2, 3, 1 (indices 3, 4, 2) are the closest three.
    const int n = selectPointLights(lights, {2.2f, 0, 0}, 0.0f, 3, chosen);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(chosen[0], 3);
    EXPECT_EQ(chosen[1], 4);
    EXPECT_EQ(chosen[2], 2);
    EXPECT_EQ(selectPointLights(lights, {2.2f, 0, 0}, 0.0f, 0, chosen), 0);
    EXPECT_EQ(selectPointLights(lights, {2.2f, 0, 0}, 0.0f, 50, chosen), maxPointLightsPerDraw);
}

TEST(LightSelectionTest, lightsOutOfReachOrDarkAreNeverChosen) {
    const std::vector<Light> lights = {point({0, 0, 0}, 5.0f, 1.0f), point({0, 0, 30}, 5.0f, 3.0f),
                                       point({1, 0, 0}, 5.0f, 0.0f)};
    std::array<int, 4> chosen{};
    // The nearest lamp is 10 away with a range of 5. With radius 6 the gap shrinks to 10 - 6 = 4,
    // inside that range.
    EXPECT_EQ(selectPointLights(lights, {0, 0, 20}, 0.0f, 4, chosen), 0);
    // A large object reaches into the far light's range.
    ASSERT_EQ(selectPointLights(lights, {0, 0, 20}, 6.0f, 4, chosen), 1);
    EXPECT_EQ(chosen[0], 1);
}

TEST(LightSelectionTest, intensityWeighsAgainstDistance) {
    // The nearer lamp has a fifteenth of the other's intensity, so picking by distance alone would
    // choose wrongly.
    const std::vector<Light> lights = {point({1, 0, 0}, 10.0f, 0.2f), point({4, 0, 0}, 10.0f, 3.0f)};
    std::array<int, 1> chosen{};
    ASSERT_EQ(selectPointLights(lights, {0, 0, 0}, 0.0f, 1, chosen), 1);
    EXPECT_EQ(chosen[0], 1);
}

} // namespace
} // namespace engine
