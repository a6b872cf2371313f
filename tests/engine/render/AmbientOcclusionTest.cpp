/*
 * Checks without drawing when the occlusion effect applies at a quality level, and that stepping
 * through levels stops at both ends.
 */
#include "engine/render/AmbientOcclusion.h"
#include "engine/core/Project.h"
#include "engine/render/QualitySettings.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<engine::QualityLevel> fourLevels() {
    return {{.name = "Fastest"}, {.name = "Simple"}, {.name = "Good"}, {.name = "Beautiful"}};
}

TEST(AmbientOcclusion, IsOffBelowItsQualityLevelAndWhileDisabled) {
    const auto levels = fourLevels();
    engine::QualitySettings quality(levels, 0);
    engine::AmbientOcclusion effect;
    const bool expected[] = {false, false, true, true};
    for (int level = 0; level < 4; ++level) {
        quality.setLevel(level);
        EXPECT_EQ(effect.appliesAt(quality), expected[level]) << level;
    }
    effect.setEnabled(false);
    // The loop left the level at 3, where the effect applies, so only the disabled switch can turn
    // it off.
    EXPECT_FALSE(effect.appliesAt(quality));
    effect.setEnabled(true);
    effect.intensity = 0;
    // Enabled and at the top level, a zero intensity alone is enough.
    EXPECT_FALSE(effect.appliesAt(quality));
}

TEST(QualitySettings, PagesUpAndDownWithinItsLevels) {
    const auto levels = fourLevels();
    engine::QualitySettings quality(levels, 1);
    quality.decreaseLevel();
    // The first step goes from 1 to 0; this one must stay at 0.
    quality.decreaseLevel();
    EXPECT_EQ(quality.level(), 0);
    EXPECT_EQ(quality.levelName(), "Fastest");
    for (int i = 0; i < 5; ++i) quality.increaseLevel();
    EXPECT_EQ(quality.level(), 3);
    EXPECT_EQ(quality.levelName(), "Beautiful");
}

} // namespace
