/*
 * Checks the arithmetic of animation clips without an engine: sampling a curve at a time, mapping
 * running time onto a clip, and working out a clip's duration. The curve helper builds the inputs,
 * and expected values are worked out by hand and compared with a small tolerance where rounding
 * matters.
 */
#include "engine/anim/AnimationClip.h"

#include <gtest/gtest.h>

using engine::AnimationClip;
using engine::AnimationCurve;
using engine::Interpolation;
using engine::WrapMode;

namespace {

// Keys are stored in the order given and not sorted here, so callers list them by ascending time.
AnimationCurve curve(Interpolation i, std::vector<engine::AnimationKey> keys) {
    AnimationCurve c;
    c.interpolation = i;
    c.keys = std::move(keys);
    return c;
}

TEST(AnimationClipTest, LinearCurvePassesThroughKeysAndHoldsOutside) {
    // The segments last 1 s and 2 s, so a sampler that ignored the segment's own length would be
    // caught. At t = 2 the second segment is half done: (2, 0, -2) and (2, 4, 0) give (2, 2, -1).
    const AnimationCurve c = curve(Interpolation::Linear, {{0, {0, 0, 0}}, {1, {2, 0, -2}}, {3, {2, 4, 0}}});
    struct Case {
        float t;
        glm::vec3 v;
    };
    for (const Case& k : {Case{-1, {0, 0, 0}}, Case{0, {0, 0, 0}}, Case{0.25f, {0.5f, 0, -0.5f}},
                          Case{1, {2, 0, -2}}, Case{2, {2, 2, -1}}, Case{3, {2, 4, 0}}, Case{9, {2, 4, 0}}}) {
        const glm::vec3 got = engine::sampleCurve(c, k.t);
        EXPECT_NEAR(got.x, k.v.x, 1e-5f) << "t=" << k.t;
        EXPECT_NEAR(got.y, k.v.y, 1e-5f) << "t=" << k.t;
        EXPECT_NEAR(got.z, k.v.z, 1e-5f) << "t=" << k.t;
    }
}

TEST(AnimationClipTest, SmoothCurveEasesAtItsEndsAndFollowsItsNeighboursInside) {
    const AnimationCurve two = curve(Interpolation::Smooth, {{0, {0, 0, 0}}, {1, {4, 0, 0}}});
    EXPECT_NEAR(engine::sampleCurve(two, 0.5f).x, 2.0f, 1e-5f);
    // Smoothstep is 3s² - 2s³; at s = 0.25 that is 0.1875 - 0.03125 = 0.15625, a share of the full
    // distance 4.
    EXPECT_NEAR(engine::sampleCurve(two, 0.25f).x, 4 * 0.15625f, 1e-5f) << "smoothstep between level ends";

    // Inside, the slope at a key is the one through its neighbours: (2 - 0) / 2 at the middle key,
    // level at the ends. Hermite values at the segment middles: 0.5 - 0.125 and 1.5 + 0.125.
    const AnimationCurve three =
        curve(Interpolation::Smooth, {{0, {0, 0, 0}}, {1, {1, 0, 0}}, {2, {2, 0, 0}}});
    EXPECT_NEAR(engine::sampleCurve(three, 0.5f).x, 0.375f, 1e-5f);
    EXPECT_NEAR(engine::sampleCurve(three, 1.0f).x, 1.0f, 1e-5f);
    EXPECT_NEAR(engine::sampleCurve(three, 1.5f).x, 1.625f, 1e-5f);
    // A tenth into the second segment, the Hermite weights give 0.972 * 1 + 0.081 * 1 + 0.028 * 2
    // = 1.109. A level slope at the middle key would give only 1.028.
    EXPECT_NEAR(engine::sampleCurve(three, 1.1f).x, 1.109f, 1e-4f) << "no flat spot at the middle key";
}

TEST(AnimationClipTest, WrapModesMapRunningTimeOntoTheClip) {
    struct Case {
        WrapMode mode;
        float time;
        float expected;
    };
    // With a 2 s clip, PingPong has a period of 4 s: 2.5 runs backwards to 4 - 2.5 = 1.5, and 4.5
    // is 0.5 into the next round. Loop maps an exact multiple such as 4.0 to the start, not to the
    // end.
    for (const Case& c : {Case{WrapMode::Once, 0.5f, 0.5f}, Case{WrapMode::Once, 2.5f, 2.0f},
                          Case{WrapMode::ClampForever, 7.0f, 2.0f}, Case{WrapMode::Loop, 2.5f, 0.5f},
                          Case{WrapMode::Loop, 4.0f, 0.0f}, Case{WrapMode::PingPong, 1.5f, 1.5f},
                          Case{WrapMode::PingPong, 2.5f, 1.5f}, Case{WrapMode::PingPong, 4.5f, 0.5f}}) {
        EXPECT_NEAR(engine::wrapTime(c.mode, c.time, 2.0f), c.expected, 1e-5f)
            << engine::enumName(c.mode) << " at " << c.time;
    }
    // A zero length has no cycle to take a remainder by, so it needs its own answer.
    EXPECT_EQ(engine::wrapTime(WrapMode::Loop, 3.0f, 0.0f), 0.0f) << "an empty clip stays at 0";
}

TEST(AnimationClipTest, DurationIsTheAuthoredLengthOrTheLastKey) {
    AnimationClip clip;
    // Without an authored length the latest last key over the curves counts: the larger of 0.75
    // and 1.5. A length that is set replaces it, even when it lies beyond the last key.
    clip.curves.push_back(curve(Interpolation::Linear, {{0, {}}, {0.75f, {}}}));
    clip.curves.push_back(curve(Interpolation::Linear, {{0.25f, {}}, {1.5f, {}}}));
    EXPECT_FLOAT_EQ(clip.duration(), 1.5f);
    clip.length = 4;
    EXPECT_FLOAT_EQ(clip.duration(), 4.0f);
}

} // namespace
