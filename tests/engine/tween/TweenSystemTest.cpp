/*
 * Drives a real engine frame by frame and checks that tweens move an object's scale or position to
 * the right value at the right time. A tween is requested either once by the test or in every
 * frame by the Pulse component, and e.frame() then advances it. Expected values follow from start,
 * target and the share of the duration that has passed. The rest covers who owns a tween: what
 * becomes of it when its object is replaced, paused, copied or destroyed, or when the engine goes
 * away. The easing curves are checked on their own at the end.
 */
#include "engine/tween/TweenSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "tests/support/Journal.h"

#include <gtest/gtest.h>

using engine::Ease;
using engine::GameObject;
using engine::LoopType;
using engine::TweenSystem;

namespace {

// A power of two, so frame times add up without rounding: half a second is exactly 8 frames.
constexpr float kDt = 1.0f / 16;

// Asks for the same scale tween in every frame tick, as a pulsing button does.
class Pulse : public engine::Component {
    ENGINE_COMPONENT(Pulse)
public:
    glm::vec3 to{1};
    float seconds = 0.5f;
    LoopType loop = LoopType::Once;
    void update() override {
        // Nothing here remembers an earlier call; the system itself has to recognise a request
        // equal to the running one.
        engine::tweens(engine()).tweenScale(gameObject(), to, seconds, loop, Ease::Linear);
    }
};

struct TweenSystemTest : ::testing::Test {
    engine::Engine e;
    // Points into e, as button does, so both are valid only as long as the engine and the object
    // live.
    TweenSystem* tw = nullptr;
    GameObject* button = nullptr;
    void SetUp() override {
        testsupport::quiet(e);
        tw = &engine::tweens(e);
        button = &e.scene().createObject("Button");
    }
    void run(float seconds, float dt = kDt) {
        // The 0.5 rounds to the nearest frame, since a quotient just below a whole number would
        // otherwise lose one. With kDt, 0.375 s gives 6 frames.
        const int frames = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < frames; ++i) e.frame(dt);
    }
    glm::vec3 scale() const { return button->transform().localScale(); }
};

TEST_F(TweenSystemTest, TheSystemIsFoundAgainNotAddedTwice) {
    EXPECT_EQ(&engine::tweens(e), tw);
    EXPECT_EQ(e.findSystem<TweenSystem>(), tw);
}

TEST_F(TweenSystemTest, RequestRepeatedEveryFrameMakesOneTweenThatReachesItsTargetOnTime) {
    constexpr float dt = 1.0f / 60;
    button->transform().setLocalScale(glm::vec3(0.5f));
    auto& pulse = button->addComponent<Pulse>();
    pulse.to = {1, 1, 1};
    pulse.seconds = 0.5f;
    // The tween gains no time in the frame that first asks for it, so progress counts from the
    // next one: frame 15 is 0.25 s in, at 0.5 + 0.5 * 0.5 = 0.75, and frame 30 is the end.
    e.frame(dt); // the first request
    for (int i = 1; i <= 30; ++i) {
        e.frame(dt);
        ASSERT_EQ(tw->tweenCount(), 1u) << "frame " << i;
        if (i == 15) {
            EXPECT_NEAR(scale().x, 0.75f, 1e-4f) << "half way at half the time";
        }
    }
    EXPECT_NEAR(scale().x, 1.0f, 1e-4f);
    EXPECT_NEAR(scale().z, 1.0f, 1e-4f);
    e.frame(dt);
    EXPECT_FLOAT_EQ(scale().x, 1.0f) << "it stays at its target";
    // Pulse goes on asking after the end, so one tween may or may not exist; what matters is that
    // they do not pile up.
    EXPECT_LE(tw->tweenCount(), 1u);
}

TEST_F(TweenSystemTest, RepeatedLoopingRequestKeepsCyclingInsteadOfRestarting) {
    button->transform().setLocalScale({0.5f, 0.5f, 1});
    auto& pulse = button->addComponent<Pulse>();
    pulse.to = {1, 1, 1};
    pulse.seconds = 0.5f;
    pulse.loop = LoopType::Loop;
    e.frame(kDt);
    run(0.375f);
    // 0.375 s of 0.5 s is three quarters: 0.5 + 0.5 * 0.75 = 0.875. A request that restarted the
    // tween each frame would stay near 0.5.
    EXPECT_NEAR(scale().x, 0.875f, 1e-5f);
    run(0.25f); // 0.625 s in: the second cycle's first quarter
    EXPECT_NEAR(scale().x, 0.625f, 1e-5f);
    // z starts at its target, so it stays 1 while x and y jump back at each cycle.
    EXPECT_FLOAT_EQ(scale().z, 1.0f);
    EXPECT_EQ(tw->tweenCount(), 1u);
}

TEST_F(TweenSystemTest, PingPongGoesThereAndComesBack) {
    button->transform().setLocalPosition({0, 0, 0});
    tw->tweenPosition(*button, {4, 0, 0}, 0.5f, LoopType::PingPong);
    // Requested outside a frame, so the very next frame already moves it and 4 frames count as
    // 0.25 s.
    run(0.25f);
    EXPECT_NEAR(button->transform().localPosition().x, 2.0f, 1e-5f);
    run(0.25f);
    EXPECT_NEAR(button->transform().localPosition().x, 4.0f, 1e-5f);
    // The duration is that of one way. At 0.875 s the way back is 0.375 / 0.5 = 75 % done, which
    // leaves 4 * 0.25 = 1.
    run(0.375f);
    EXPECT_NEAR(button->transform().localPosition().x, 1.0f, 1e-5f);
    run(0.125f);
    EXPECT_NEAR(button->transform().localPosition().x, 0.0f, 1e-5f) << "back where it started";
    run(0.25f);
    EXPECT_NEAR(button->transform().localPosition().x, 2.0f, 1e-5f) << "and out again";
    EXPECT_TRUE(tw->isTweening(*button));
}

TEST_F(TweenSystemTest, ADifferentRequestReplacesTheRunningTweenFromWhereItIs) {
    tw->tweenScale(*button, glm::vec3(3), 1.0f);
    run(0.5f);
    ASSERT_NEAR(scale().x, 2.0f, 1e-5f);
    // Starts from the current 2, so half of the new 0.5 s gives 1. Starting from the old target 3
    // would give 1.5, from the original 1 only 0.5.
    tw->tweenScale(*button, glm::vec3(0), 0.5f);
    EXPECT_EQ(tw->tweenCount(), 1u);
    run(0.25f);
    EXPECT_NEAR(scale().x, 1.0f, 1e-5f);
    run(0.25f);
    EXPECT_FLOAT_EQ(scale().x, 0.0f);
    EXPECT_FALSE(tw->isTweening(*button));
    EXPECT_EQ(tw->tweenCount(), 0u);
}

TEST_F(TweenSystemTest, ScaleAndPositionTweensRunSideBySideAndStopTogether) {
    tw->tweenScale(*button, glm::vec3(2), 1.0f);
    tw->tweenPosition(*button, {0, 8, 0}, 1.0f);
    // Scale and position of one object are separate tweens; a new request replaces only one of its
    // own kind.
    EXPECT_EQ(tw->tweenCount(), 2u);
    run(0.5f);
    EXPECT_NEAR(scale().y, 1.5f, 1e-5f);
    EXPECT_NEAR(button->transform().localPosition().y, 4.0f, 1e-5f);
    tw->stopTweens(*button);
    EXPECT_FALSE(tw->isTweening(*button));
    run(0.5f);
    EXPECT_NEAR(scale().y, 1.5f, 1e-5f) << "stopped where it was";
}

TEST_F(TweenSystemTest, WorldPositionTweenUnderAParent) {
    GameObject& panel = e.scene().createObject("Panel");
    panel.transform().setPosition({10, 0, 0});
    GameObject& icon = panel.createChild("Icon");
    // The final false makes the target a world position. The icon already stands at world x = 10
    // through its parent, so its local x must stay 0; taken as local, the target would move it to
    // 5 half way.
    tw->tweenPosition(icon, {10, 4, 0}, 0.5f, LoopType::Once, Ease::Linear, false);
    run(0.25f);
    EXPECT_NEAR(icon.transform().position().y, 2.0f, 1e-5f);
    EXPECT_NEAR(icon.transform().localPosition().x, 0.0f, 1e-5f);
    run(0.25f);
    EXPECT_NEAR(icon.transform().localPosition().y, 4.0f, 1e-5f);
}

TEST_F(TweenSystemTest, GameTimeStopsWithTheTimeScaleUnscaledTimeDoesNot) {
    GameObject& other = e.scene().createObject("Other");
    tw->tweenScale(*button, glm::vec3(2), 1.0f);
    tw->tweenScale(other, glm::vec3(2), 1.0f, LoopType::Once, Ease::Linear, engine::TweenClock::Unscaled);
    e.time().timeScale = 0;
    run(0.5f);
    EXPECT_FLOAT_EQ(scale().x, 1.0f);
    EXPECT_NEAR(other.transform().localScale().x, 1.5f, 1e-5f);
    e.time().timeScale = 0.5f;
    // Half a second of frames at time scale 0.5 is 0.25 s of game time, a quarter of the way from
    // 1 to 2.
    run(0.5f);
    EXPECT_NEAR(scale().x, 1.25f, 1e-5f);
}

TEST_F(TweenSystemTest, InactiveObjectsTweensWait) {
    tw->tweenScale(*button, glm::vec3(2), 1.0f);
    run(0.25f);
    button->setActive(false);
    run(0.5f);
    // The time spent inactive is not caught up later: 0.25 s before and 0.25 s after add up to
    // 1.5, where catching up would have reached 2.
    EXPECT_NEAR(scale().x, 1.25f, 1e-5f);
    button->setActive(true);
    run(0.25f);
    EXPECT_NEAR(scale().x, 1.5f, 1e-5f);
}

TEST_F(TweenSystemTest, DestroyedObjectEndsItsTweens) {
    GameObject& parent = e.scene().createObject("Parent");
    GameObject& child = parent.createChild("Child");
    tw->tweenScale(*button, glm::vec3(2), 1.0f);
    tw->tweenPosition(child, {0, 1, 0}, 1.0f, LoopType::Loop);
    run(0.25f);
    e.scene().destroy(*button);
    // The child was never named for destruction, so its looping tween must end through its parent.
    e.scene().destroy(parent);
    // No frame has run since destroy(), so the answer cannot depend on later cleanup; the count is
    // checked only after more frames.
    EXPECT_FALSE(tw->isTweening(*button)) << "destroyed objects stop at once";
    run(0.5f);
    EXPECT_EQ(tw->tweenCount(), 0u);

    GameObject& again = e.scene().createObject("Again");
    tw->tweenScale(again, glm::vec3(2), 1.0f);
    e.scene().clear();
    run(0.25f);
    EXPECT_EQ(tw->tweenCount(), 0u) << "a cleared scene takes its tweens along";
}

TEST_F(TweenSystemTest, CopiesOfTweenedObjectsAreTheirOwn) {
    tw->tweenScale(*button, glm::vec3(2), 1.0f);
    run(0.25f);
    GameObject& copy = e.scene().instantiate(*button);
    // The copy is made in mid-tween and takes over the scale of that moment, but not the movement.
    EXPECT_FALSE(tw->isTweening(copy));
    e.scene().destroy(copy);
    run(0.25f);
    EXPECT_EQ(tw->tweenCount(), 1u) << "freeing the copy leaves the original's tween";
    EXPECT_NEAR(scale().x, 1.5f, 1e-5f);

    GameObject& second = e.scene().instantiate(*button);
    tw->tweenScale(second, glm::vec3(0), 0.5f);
    EXPECT_EQ(tw->tweenCount(), 2u);
    e.scene().destroy(*button);
    run(0.25f);
    // Only 0.25 s of the second tween's 0.5 s have passed, so the one left must be that of the
    // copy.
    ASSERT_EQ(tw->tweenCount(), 1u);
    EXPECT_TRUE(tw->isTweening(second));
}

TEST(TweenSystemLifetimeTest, EngineWithRunningTweensShutsDownCleanly) {
    auto eng = std::make_unique<engine::Engine>();
    testsupport::quiet(*eng);
    GameObject& o = eng->scene().createObject("Spinner");
    engine::tweens(*eng).tweenScale(o, glm::vec3(2), 1.0f, LoopType::PingPong);
    eng->frame(kDt);
    EXPECT_TRUE(engine::tweens(*eng).isTweening(o));
    // PingPong never finishes, so a tween is certainly running here. There is nothing to compare
    // afterwards: the test passes if tearing down the scene and the system does not crash.
    eng.reset();
}

TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOne) {
    // Walks the enum's name table, so an ease added there is tested without a change here.
    for (const auto& entry : engine::EnumNames<Ease>::entries) {
        const auto e = static_cast<Ease>(entry.value);
        EXPECT_NEAR(engine::ease(e, 0), 0.0f, 1e-6f) << entry.name;
        EXPECT_NEAR(engine::ease(e, 1), 1.0f, 1e-6f) << entry.name;
        EXPECT_NEAR(engine::ease(e, 2), 1.0f, 1e-6f) << entry.name << " clamps";
    }
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // Points that follow from the formulas: InOutQuad at 0.25 is 2 * 0.25² = 0.125, OutSine at 1/3
    // is sin(30°) = 0.5, and OutExpo at 0.1 is 1 - 2^-1 = 0.5.
    for (const Case& c :
         {Case{Ease::Linear, 0.3f, 0.3f}, Case{Ease::InQuad, 0.5f, 0.25f}, Case{Ease::OutQuad, 0.5f, 0.75f},
          Case{Ease::InOutQuad, 0.25f, 0.125f}, Case{Ease::InOutQuad, 0.75f, 0.875f},
          Case{Ease::InCubic, 0.5f, 0.125f}, Case{Ease::OutCubic, 0.5f, 0.875f},
          Case{Ease::InOutSine, 0.5f, 0.5f}, Case{Ease::OutSine, 1.0f / 3, 0.5f},
          Case{Ease::OutExpo, 0.1f, 0.5f}, Case{Ease::InExpo, 0.9f, 0.5f}}) {
        EXPECT_NEAR(engine::ease(c.ease, c.t), c.expected, 1e-5f)
            << engine::enumName(c.ease) << " at " << c.t;
    }
    // Results may leave the range 0 to 1 in between, so code using an ease must not rely on it.
    EXPECT_GT(engine::ease(Ease::OutBack, 0.8f), 1.0f) << "overshoots before settling";
}

} // namespace
