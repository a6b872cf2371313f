/*
 * Checks the state machine that picks and blends clips: transitions on bools and exit times, jumps
 * by name, speed, and loading from a scene file. The fixture builds a rig with three looping
 * states, each holding the arm at its own x, so the position tells which state or blend is active.
 * Tests add transitions to the controller, set bools, and step frames; a bool takes effect when
 * the next frame evaluates the transitions. Clips in the fixture last 1 s, so normalised time
 * equals seconds at speed 1.
 */
#include "engine/anim/Animator.h"
#include "engine/anim/AnimComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneFile.h"
#include "tests/support/Journal.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using engine::AnimationClip;
using engine::Animator;
using engine::AnimatorState;
using engine::AnimatorTransition;
using engine::GameObject;

namespace {

// A sixteenth is exact in binary, so times such as 0.4375 and 0.5 are hit exactly and a check can
// sit one frame to either side of a switch.
constexpr float kDt = 1.0f / 16;

// A clip of the given length that holds the part "Arm" at x.
AnimationClip holdX(std::string name, float x, float length = 1) {
    AnimationClip c;
    c.name = std::move(name);
    c.length = length;
    engine::AnimationCurve curve;
    curve.path = "Arm";
    // Two equal keys keep the value constant over the whole clip, so a blend of two such clips
    // depends only on the progress of the transition.
    curve.keys = {{0, {x, 0, 0}}, {length, {x, 0, 0}}};
    c.curves.push_back(std::move(curve));
    return c;
}

AnimatorState state(std::string name, std::string clip, bool loop = true) {
    AnimatorState s;
    s.name = std::move(name);
    s.clip = std::move(clip);
    s.loop = loop;
    return s;
}

// Builds a transition that needs at most one bool to be true. With an empty parameter it has no
// condition at all, and the caller adds an exit time to decide when it happens.
AnimatorTransition transition(std::string from, std::string to, std::string parameter, float duration) {
    AnimatorTransition t;
    t.from = std::move(from);
    t.to = std::move(to);
    if (!parameter.empty()) t.conditions.push_back({std::move(parameter), true});
    t.duration = duration;
    return t;
}

struct AnimatorTest : ::testing::Test {
    engine::Engine e;
    GameObject* rig = nullptr;
    GameObject* arm = nullptr;
    Animator* an = nullptr;
    void SetUp() override {
        testsupport::quiet(e);
        rig = &e.scene().createObject("Rig");
        arm = &rig->createChild("Arm");
        an = &rig->addComponent<Animator>();
        // A reference, so that these edits reach the component's own controller. They are made
        // before the first frame, as are the transitions that tests add.
        auto& c = an->controller;
        // With x at 1, 3 and 7, the middle of a blend between two states does not match a resting
        // state: A and B meet at 2, for example.
        c.clips = {holdX("a", 1), holdX("b", 3), holdX("c", 7)};
        c.parameters = {{"Go", false}, {"Fall", false}};
        c.states = {state("A", "a"), state("B", "b"), state("C", "c")};
        c.defaultState = "A";
    }
    void run(float seconds) {
        const int frames = static_cast<int>(seconds / kDt + 0.5f);
        for (int i = 0; i < frames; ++i) e.frame(kDt);
    }
    float armX() const { return arm->transform().localPosition().x; }
};

TEST_F(AnimatorTest, BoolTriggersTheTransitionWhichBlendsAndIsNamedWhileItRuns) {
    an->controller.transitions = {transition("A", "B", "Go", 0.25f)};
    run(0.25f);
    EXPECT_TRUE(an->currentStateIs("A"));
    EXPECT_FALSE(an->isInTransition());
    EXPECT_EQ(an->currentTransitionName(), "");
    EXPECT_FLOAT_EQ(armX(), 1.0f);

    an->setBool("Go", true);
    EXPECT_TRUE(an->getBool("Go"));
    // This frame only starts the transition; its 0.25 s are counted from here, so the halfway
    // point comes two frames later and the end after four.
    run(kDt);
    EXPECT_TRUE(an->isInTransition());
    EXPECT_EQ(an->currentTransitionName(), "Base.A -> Base.B");
    EXPECT_TRUE(an->currentStateIs("A")) << "the source is current while the transition runs";
    EXPECT_EQ(an->nextStateName(), "B");
    run(0.125f);
    EXPECT_EQ(an->currentTransitionName(), "Base.A -> Base.B");
    EXPECT_NEAR(armX(), 2.0f, 1e-5f) << "half way between the two clips";

    run(0.125f);
    EXPECT_FALSE(an->isInTransition());
    EXPECT_EQ(an->currentTransitionName(), "");
    EXPECT_TRUE(an->currentStateIs("B"));
    EXPECT_EQ(an->currentStateName(), "B");
    EXPECT_FLOAT_EQ(armX(), 3.0f);
    // B's clip time starts with the transition, not at its end, so it is already 0.25 s in when B
    // becomes current.
    EXPECT_NEAR(an->normalizedTime(), 0.25f, 1e-5f) << "the destination ran during the transition";
}

TEST_F(AnimatorTest, AnyStateTransitionLeavesEveryStateButItsOwnTarget) {
    // With a duration of 0 the switch is finished in the frame that starts it, so no blend is
    // seen.
    an->controller.transitions = {transition("A", "B", "Go", 0), transition("Any", "C", "Fall", 0)};
    run(kDt);
    an->setBool("Go", true);
    run(kDt);
    ASSERT_TRUE(an->currentStateIs("B"));
    an->setBool("Fall", true);
    run(kDt);
    EXPECT_TRUE(an->currentStateIs("C"));
    EXPECT_FLOAT_EQ(armX(), 7.0f);
    const float t = an->normalizedTime();
    // Fall is still true during these frames. If the transition entered C again, its time would
    // start over and the sum checked below would not hold.
    run(0.25f);
    EXPECT_TRUE(an->currentStateIs("C"));
    EXPECT_NEAR(an->normalizedTime(), t + 0.25f, 1e-5f) << "not re-entered while the bool stays true";

    // Go and Fall are both still true, so A's own transition to B competes with the one from Any.
    // A single frame must still end in C, although the Any transition is listed second.
    an->play("A");
    run(kDt);
    EXPECT_TRUE(an->currentStateIs("C")) << "from A too";
}

TEST_F(AnimatorTest, ExitTimeHoldsTheTransitionUntilTheSourceHasRunThatFar) {
    an->controller.states[0].loop = false;
    // With no condition, the exit time alone decides when the state is left.
    AnimatorTransition t = transition("A", "B", "", 0);
    t.hasExitTime = true;
    t.exitTime = 0.5f;
    an->controller.transitions = {t};
    // Seven frames reach 0.4375, one step short of the exit time; the next lands on 0.5 and makes
    // the switch.
    run(0.4375f);
    EXPECT_TRUE(an->currentStateIs("A"));
    run(kDt);
    EXPECT_TRUE(an->currentStateIs("B"));
}

TEST_F(AnimatorTest, ExitTimeOfALoopingStateComesRoundOncePerCycle) {
    AnimatorTransition t = transition("A", "B", "Go", 0.25f);
    t.hasExitTime = true;
    t.exitTime = 0.75f;
    an->controller.transitions = {t};
    // 0.875 s is already past the exit point at 0.75. A plain "time is at least 0.75" test would
    // therefore fire as soon as Go is set.
    run(0.875f);
    an->setBool("Go", true); // just after this cycle's exit point
    // Brings the time to 1.6875, one frame before the exit point of the second cycle at 1.75.
    run(0.8125f);
    EXPECT_TRUE(an->currentStateIs("A"));
    EXPECT_FALSE(an->isInTransition()) << "waits for the next cycle";
    run(kDt);
    EXPECT_TRUE(an->isInTransition());
    // Normalised time keeps counting through the loops: 1.75 means one full cycle and three
    // quarters of the next.
    EXPECT_NEAR(an->normalizedTime(), 1.75f, 1e-5f);
}

TEST_F(AnimatorTest, PlayJumpsToAStateAndGoesOnWithTheCurrentOne) {
    // Lasts 1 s, so that the transition started further down is still running when play cuts it
    // short.
    an->controller.transitions = {transition("A", "B", "Go", 1)};
    run(kDt);
    // Takes effect inside the call; the check that follows needs no frame.
    an->play("C");
    EXPECT_TRUE(an->currentStateIs("C"));
    run(0.25f);
    EXPECT_FLOAT_EQ(armX(), 7.0f);
    an->play("C");
    EXPECT_NEAR(an->normalizedTime(), 0.25f, 1e-5f) << "playing the current state does not restart it";
    // Given a start time, play moves even the current state to that point.
    an->play("C", 0.5f);
    EXPECT_NEAR(an->normalizedTime(), 0.5f, 1e-5f);

    an->play("A");
    an->setBool("Go", true);
    run(0.25f);
    ASSERT_TRUE(an->isInTransition());
    // A jump drops the running transition together with its target, so B is not reached later.
    an->play("C");
    EXPECT_FALSE(an->isInTransition());
    EXPECT_EQ(an->currentTransitionName(), "");
    EXPECT_TRUE(an->currentStateIs("C"));

    an->setSpeed(2);
    an->play("B", 0);
    // 0.25 s at speed 2 moves the 1 s clip by 0.5.
    run(0.25f);
    EXPECT_NEAR(an->normalizedTime(), 0.5f, 1e-5f) << "the machine's speed scales every state";
}

TEST_F(AnimatorTest, DisabledHoldsAndDoesNotAdvance) {
    an->controller.transitions = {transition("A", "B", "Go", 0)};
    run(0.25f);
    an->setEnabled(false);
    // The bool is stored while the component is disabled, but transitions are not evaluated. It
    // acts in the first frame after enabling.
    an->setBool("Go", true);
    run(0.5f);
    EXPECT_TRUE(an->currentStateIs("A"));
    EXPECT_NEAR(an->normalizedTime(), 0.25f, 1e-5f);
    an->setEnabled(true);
    run(kDt);
    EXPECT_TRUE(an->currentStateIs("B"));
}

TEST_F(AnimatorTest, UnknownNamesAreReportedOnce) {
    run(kDt);
    an->setBool("Nope", true);
    an->setBool("Nope", false);
    an->play("Nowhere");
    // The third use of the unknown name, made before the log is counted. It reads as false and
    // must not add a second line.
    EXPECT_FALSE(an->getBool("Nope"));
    EXPECT_TRUE(an->currentStateIs("A"));
    int lines = 0;
    // Each matching line adds 1, since a true comparison converts to 1.
    for (const auto& l : e.log().captured()) lines += l.find("\"Nope\"") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(e.log().contains("no state named \"Nowhere\""));
}

TEST_F(AnimatorTest, ControllerComesFromSceneFiles) {
    engine::registerAnimComponents(e.registry());
    const auto dir =
        std::filesystem::temp_directory_path() / ("lanechase-animator-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto file = dir / "rig.json";
    // Run refers to a clip by name, while Slide carries its motion inline, so both ways of giving
    // a state its animation are loaded. RunAnim is true from the start, which leaves the exit time
    // as the only thing that holds Slide back.
    std::ofstream(file) << R"({"objects": [{"name": "Rider", "children": [{"name": "Hips"}],
      "components": [{"type": "Animator", "defaultState": "Run",
        "parameters": [{"name": "DuckAnim", "default": false}, {"name": "RunAnim", "default": true}],
        "clips": [{"name": "run", "length": 0.5, "curves": [{"path": "Hips", "property": "localPosition",
                   "keys": [{"time": 0, "value": [0, 1, 0]}, {"time": 0.5, "value": [0, 1, 0]}]}]}],
        "states": [{"name": "Run", "clip": "run", "loop": true},
                   {"name": "Slide", "speed": 2, "motion": {"length": 1, "curves": [{"path": "Hips",
                     "property": "localPosition", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 0, 0]}]}]}}],
        "transitions": [
          {"from": "Run", "to": "Slide", "conditions": [{"parameter": "DuckAnim", "value": true}], "duration": 0.125},
          {"from": "Slide", "to": "Run", "conditions": [{"parameter": "RunAnim", "value": true}],
           "duration": 0.25, "hasExitTime": true, "exitTime": 0.9}]}]}]})";
    engine::SceneFile(e).loadScene(file);
    std::filesystem::remove_all(dir);

    GameObject* rider = e.scene().find("Rider");
    ASSERT_NE(rider, nullptr);
    auto* a = rider->getComponent<Animator>();
    ASSERT_NE(a, nullptr);
    const auto& hips = rider->findChild("Hips")->transform();
    run(kDt);
    EXPECT_TRUE(a->currentStateIs("Run"));
    EXPECT_FLOAT_EQ(hips.localPosition().y, 1.0f);
    EXPECT_TRUE(a->getBool("RunAnim"));

    a->setBool("DuckAnim", true);
    // One frame starts the transition and 0.125 s completes it.
    run(0.125f + kDt);
    EXPECT_TRUE(a->currentStateIs("Slide"));
    // Cleared so that Run does not lead straight back into Slide once the machine returns to it.
    a->setBool("DuckAnim", false);
    EXPECT_FLOAT_EQ(hips.localPosition().y, 0.0f);
    // The slide (1 s at speed 2) reaches 0.9 of its time 0.45 s in.
    bool sawDuckEnd = false;
    // The cap of 16 frames is 1 s, about twice the time needed, so a transition that never starts
    // fails the check instead of looping for ever.
    for (int i = 0; i < 16 && !sawDuckEnd; ++i) {
        e.frame(kDt);
        sawDuckEnd = a->currentTransitionName() == "Base.Slide -> Base.Run";
    }
    EXPECT_TRUE(sawDuckEnd);
    // Slide is still the current state while its transition runs, so this time is the slide's own.
    EXPECT_GE(a->normalizedTime(), 0.9f);
    run(0.25f);
    EXPECT_TRUE(a->currentStateIs("Run"));
}

} // namespace
