/*
 * Checks the component that plays named clips on a rig: playing, wrapping, fading, queueing,
 * speed, stopping, copying and loading from a scene file. The fixture makes a rig with one child,
 * and tests add the component and its clips, then step the engine in fixed frames. Clips write to
 * the child's transform each frame, so most checks read its x position, along with the clip's time
 * and weight. Because the steps are exact binary fractions, a check can sit one frame before an
 * end and another right on it.
 */
#include "engine/anim/Animation.h"
#include "engine/anim/AnimComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneFile.h"
#include "tests/support/Journal.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using engine::Animation;
using engine::AnimationClip;
using engine::CurveProperty;
using engine::GameObject;
using engine::WrapMode;

namespace {

constexpr float kDt = 1.0f / 16; // exact in binary, so frame counts land on key times

// A clip that moves one property of one part in a straight line from `from` to `to`.
AnimationClip line(std::string name, std::string path, glm::vec3 from, glm::vec3 to, float length,
                   WrapMode mode = WrapMode::Once, CurveProperty property = CurveProperty::LocalPosition) {
    // The last key sits exactly at the clip's length, so the motion covers the whole clip. A test
    // that adds keys must raise the length as well.
    AnimationClip c;
    c.name = std::move(name);
    c.length = length;
    c.wrapMode = mode;
    engine::AnimationCurve curve;
    curve.path = std::move(path);
    curve.property = property;
    curve.keys = {{0, from}, {length, to}};
    c.curves.push_back(std::move(curve));
    return c;
}

// A clip that holds one position.
AnimationClip hold(std::string name, glm::vec3 at, float length = 1) {
    // Both keys are equal, so the arm's position does not depend on the clip's time and shows only
    // the blend weights. Looping keeps the clip going until something else stops it.
    return line(std::move(name), "Arm", at, at, length, WrapMode::Loop);
}

// The component is not added here, so each test decides when it appears and which clips it has
// before the first frame.
struct AnimationTest : ::testing::Test {
    engine::Engine e;
    GameObject* rig = nullptr;
    GameObject* arm = nullptr;
    void SetUp() override {
        testsupport::quiet(e);
        rig = &e.scene().createObject("Rig");
        arm = &rig->createChild("Arm");
    }
    void run(float seconds) {
        // Adding 0.5 rounds to the nearest frame instead of cutting off, so 0.25 s gives 4 frames
        // even if the division falls slightly short.
        const int frames = static_cast<int>(seconds / kDt + 0.5f);
        for (int i = 0; i < frames; ++i) e.frame(kDt);
    }
    float armX() const { return arm->transform().localPosition().x; }
};

TEST_F(AnimationTest, ClipMovesItsPartsAlongTheirKeys) {
    auto& a = rig->addComponent<Animation>();
    AnimationClip wave = line("wave", "Arm", {0, 0, 0}, {2, 0, 0}, 1);
    wave.curves[0].keys.push_back({2, {2, 4, 0}});
    // line() set the length to 1; without this change the key at 2 s would lie outside the clip.
    wave.length = 2;
    engine::AnimationCurve grow;
    grow.property = CurveProperty::LocalScale; // path "" is the rig root itself
    grow.keys = {{0, {1, 1, 1}}, {2, {3, 1, 1}}};
    wave.curves.push_back(grow);
    a.clips.push_back(wave);
    ASSERT_TRUE(a.play("wave"));

    run(0.5f);
    // After 0.5 s the arm is half way from 0 to 2, and the scale has done a quarter of its 2 s: 1
    // + 2 * 0.25 = 1.5.
    EXPECT_NEAR(armX(), 1.0f, 1e-5f);
    EXPECT_NEAR(rig->transform().localScale().x, 1.5f, 1e-5f);
    run(1.0f);
    // At 1.5 s in total, x has stayed at 2 since the second key while y is half way to 4. The
    // scale is 1 + 2 * 0.75 = 2.5.
    EXPECT_NEAR(armX(), 2.0f, 1e-5f);
    EXPECT_NEAR(arm->transform().localPosition().y, 2.0f, 1e-5f) << "between the second and third key";
    EXPECT_NEAR(rig->transform().localScale().x, 2.5f, 1e-5f);
    EXPECT_FLOAT_EQ(a.time("wave"), 1.5f);
    EXPECT_FLOAT_EQ(a.normalizedTime("wave"), 0.75f);
}

TEST_F(AnimationTest, WrapModeDecidesWhatFollowsTheEnd) {
    struct Case {
        WrapMode mode;
        float x;      // after 1.25 s of a 1 s clip from 0 to 1
        bool playing; // still playing then
    };
    // At 1.25 s, Loop is 0.25 into its second cycle and PingPong is on its way back at 2 - 1.25 =
    // 0.75. Once and ClampForever both hold 1, and differ only in whether the clip still counts as
    // playing.
    for (const Case& c : {Case{WrapMode::Once, 1.0f, false}, Case{WrapMode::Loop, 0.25f, true},
                          Case{WrapMode::PingPong, 0.75f, true}, Case{WrapMode::ClampForever, 1.0f, true}}) {
        // A new engine per case keeps the cases apart; the fixture's own engine and rig are not
        // used here.
        engine::Engine eng;
        testsupport::quiet(eng);
        GameObject& r = eng.scene().createObject("Rig");
        GameObject& part = r.createChild("Arm");
        auto& a = r.addComponent<Animation>();
        a.clips.push_back(line("go", "Arm", {0, 0, 0}, {1, 0, 0}, 1, c.mode));
        a.play("go");
        // 15 frames are 0.9375 s, the last step before the end of the 1 s clip; five more make
        // 1.25 s.
        for (int i = 0; i < 15; ++i) eng.frame(kDt);
        EXPECT_TRUE(a.isPlaying("go")) << engine::enumName(c.mode) << " before its end";
        for (int i = 0; i < 5; ++i) eng.frame(kDt);
        EXPECT_NEAR(part.transform().localPosition().x, c.x, 1e-5f) << engine::enumName(c.mode);
        EXPECT_EQ(a.isPlaying("go"), c.playing) << engine::enumName(c.mode);
        EXPECT_EQ(a.isPlaying(), c.playing) << engine::enumName(c.mode);
    }
}

TEST_F(AnimationTest, PlaySwitchesClipsAndGoesOnWithOneThatAlreadyPlays) {
    auto& a = rig->addComponent<Animation>();
    a.clips.push_back(hold("idle", {1, 0, 0}));
    a.clips.push_back(line("walk", "Arm", {5, 0, 0}, {7, 0, 0}, 1, WrapMode::Loop));
    a.play("idle");
    run(0.25f);
    EXPECT_FLOAT_EQ(armX(), 1.0f);

    // The switch has no fade: walk has full weight at once, and after 0.25 s the arm is at 5 + 2 *
    // 0.25 = 5.5.
    a.play("walk");
    run(0.25f);
    EXPECT_FALSE(a.isPlaying("idle"));
    EXPECT_FLOAT_EQ(a.time("idle"), 0.0f) << "a stopped clip is rewound";
    EXPECT_TRUE(a.isPlaying("walk"));
    EXPECT_FLOAT_EQ(a.weight("walk"), 1.0f);
    EXPECT_NEAR(armX(), 5.5f, 1e-5f);

    a.play("walk");
    run(0.25f);
    EXPECT_NEAR(armX(), 6.0f, 1e-5f) << "playing the clip that plays does not restart it";

    // Rewinding sets the time back but leaves the clip playing, so one frame later the arm is one
    // step from the start, at 5 + 2 / 16 = 5.125.
    a.rewind("walk");
    run(kDt);
    EXPECT_NEAR(armX(), 5.0f + 2 * kDt, 1e-5f);
    EXPECT_FALSE(a.play("fly")) << "unknown clip";
    EXPECT_TRUE(e.log().contains("no clip named \"fly\""));
}

TEST_F(AnimationTest, CrossFadeBlendsByWeightAndEndsFullyInTheNewClip) {
    auto& a = rig->addComponent<Animation>();
    a.clips.push_back(hold("run", {0, 0, 0}));
    a.clips.push_back(hold("jump", {4, 0, 0}));
    a.play("run");
    run(0.25f);

    // Weights move evenly over the fade time, so after 0.25 s of 0.5 s both are 0.5 and the arm is
    // at 0.5 * 0 + 0.5 * 4 = 2.
    a.crossFade("jump", 0.5f);
    run(0.25f);
    EXPECT_NEAR(a.weight("run"), 0.5f, 1e-5f);
    EXPECT_NEAR(a.weight("jump"), 0.5f, 1e-5f);
    EXPECT_NEAR(armX(), 2.0f, 1e-4f);
    EXPECT_TRUE(a.isPlaying("run")) << "still fading out";

    run(0.25f);
    EXPECT_FLOAT_EQ(a.weight("jump"), 1.0f);
    EXPECT_FLOAT_EQ(a.weight("run"), 0.0f);
    EXPECT_FALSE(a.isPlaying("run")) << "a clip that has faded out stops";
    EXPECT_FLOAT_EQ(armX(), 4.0f);
    // Runs on past the fade to show that the old clip does not come back into the blend.
    run(0.5f);
    EXPECT_FLOAT_EQ(armX(), 4.0f);
}

TEST_F(AnimationTest, CrossFadeBlendsRotationsAsRotations) {
    auto& a = rig->addComponent<Animation>();
    a.clips.push_back(
        line("ahead", "Arm", {0, 0, 0}, {0, 0, 0}, 1, WrapMode::Loop, CurveProperty::LocalEulerAngles));
    a.clips.push_back(
        line("aside", "Arm", {0, 90, 0}, {0, 90, 0}, 1, WrapMode::Loop, CurveProperty::LocalEulerAngles));
    a.play("ahead");
    run(kDt);
    a.crossFade("aside", 0.5f);
    run(0.25f);
    const glm::quat half = engine::quatFromEuler({0, 45, 0});
    // A quaternion and its negative stand for the same rotation, so the sign of the dot product is
    // ignored. A size of 1 means that the arm has turned by exactly 45 degrees, half of 90.
    EXPECT_NEAR(std::abs(glm::dot(arm->transform().localRotation(), half)), 1.0f, 1e-5f);
}

TEST_F(AnimationTest, CrossFadeQueuedWaitsForTheCurrentClipThenEndsInTheQueuedOne) {
    auto& a = rig->addComponent<Animation>();
    a.clips.push_back(line("slide", "Arm", {0, 0, 0}, {1, 0, 0}, 0.5f));
    a.clips.push_back(hold("run", {5, 0, 0}));
    a.play("slide");
    run(0.125f);
    // Called at 0.125 s, while the slide has 0.375 s left. The fade therefore starts at 0.5 s and
    // is over at 0.75 s.
    a.crossFadeQueued("run", 0.25f);
    run(0.25f);
    EXPECT_FALSE(a.isPlaying("run")) << "waits for the clip that plays now";
    EXPECT_NEAR(armX(), 0.75f, 1e-5f);

    run(0.125f); // the slide reaches its end; the run starts fading in from its last pose
    EXPECT_TRUE(a.isPlaying("run"));
    // The fade begins in the very frame in which the slide ends, with no weight on the run yet, so
    // the arm does not jump.
    EXPECT_NEAR(armX(), 1.0f, 1e-5f);
    run(0.125f);
    EXPECT_NEAR(a.weight("run"), 0.5f, 1e-5f);
    EXPECT_NEAR(armX(), 0.5f * 1 + 0.5f * 5, 1e-4f) << "the ended clip holds its last pose while fading";

    run(0.125f);
    EXPECT_FALSE(a.isPlaying("slide"));
    EXPECT_TRUE(a.isPlaying("run"));
    EXPECT_FLOAT_EQ(a.weight("run"), 1.0f);
    EXPECT_FLOAT_EQ(armX(), 5.0f);
}

TEST_F(AnimationTest, QueuedAfterALoopingClipStartsAtTheEndOfItsCycle) {
    auto& a = rig->addComponent<Animation>();
    a.clips.push_back(line("run", "Arm", {0, 0, 0}, {1, 0, 0}, 0.5f, WrapMode::Loop));
    a.clips.push_back(hold("stumble", {9, 0, 0}));
    a.play("run");
    run(0.125f);
    a.playQueued("stumble");
    // 0.125 + 0.3125 = 0.4375 s, one frame before the 0.5 s cycle closes. A looping clip never
    // ends by itself, so the cycle's end is what the queue waits for.
    run(0.3125f);
    EXPECT_FALSE(a.isPlaying("stumble"));
    run(kDt);
    EXPECT_TRUE(a.isPlaying("stumble"));
    EXPECT_FALSE(a.isPlaying("run"));
    EXPECT_FLOAT_EQ(armX(), 9.0f);

    // Stops every clip, so there is no cycle left for the next queued clip to wait for.
    a.stop();
    a.playQueued("run");
    EXPECT_TRUE(a.isPlaying("run")) << "with nothing playing a queued clip starts at once";
}

TEST_F(AnimationTest, SpeedScalesTheClipsTime) {
    auto& a = rig->addComponent<Animation>();
    a.clips.push_back(line("dash", "Arm", {0, 0, 0}, {4, 0, 0}, 1));
    a.setSpeed("dash", 2);
    EXPECT_FLOAT_EQ(a.speed("dash"), 2.0f);
    a.play("dash");
    run(0.25f);
    EXPECT_FLOAT_EQ(a.time("dash"), 0.5f);
    EXPECT_NEAR(armX(), 2.0f, 1e-5f);
    // 0.4375 s at speed 2 is a clip time of 0.875. The next frame brings it to exactly 1, the end
    // of the clip.
    run(0.1875f);
    EXPECT_TRUE(a.isPlaying("dash"));
    run(kDt);
    EXPECT_FALSE(a.isPlaying("dash")) << "a one-second clip at speed 2 is over after half a second";
    EXPECT_FLOAT_EQ(armX(), 4.0f);
    EXPECT_FLOAT_EQ(a.speed("dash"), 2.0f) << "speed survives the stop";
}

TEST_F(AnimationTest, DisabledHoldsThePoseAndDoesNotAdvance) {
    auto& a = rig->addComponent<Animation>();
    a.clips.push_back(line("dash", "Arm", {0, 0, 0}, {4, 0, 0}, 1));
    a.play("dash");
    run(0.25f);
    a.setEnabled(false);
    // Moved by hand to show that a disabled component no longer writes the pose.
    arm->transform().setLocalPosition({1, 0, 0});
    run(0.5f);
    EXPECT_FLOAT_EQ(a.time("dash"), 0.25f);
    EXPECT_FLOAT_EQ(armX(), 1.0f);
    a.setEnabled(true);
    // Time goes on from 0.25 to 0.5, so the clip puts the arm at 4 * 0.5 = 2 and overwrites the
    // position set by hand.
    run(0.25f);
    EXPECT_NEAR(armX(), 2.0f, 1e-5f);
}

TEST_F(AnimationTest, StopByNameLeavesTheOthers) {
    auto& a = rig->addComponent<Animation>();
    a.clips.push_back(hold("a", {1, 0, 0}));
    a.clips.push_back(hold("b", {3, 0, 0}));
    a.play("a");
    a.crossFade("b", 1);
    run(0.25f);
    // Stopped a quarter of the way into a 1 s fade. The remaining clip must then give its full
    // value of 3, not a value scaled down by the unfinished fade.
    a.stop("a");
    EXPECT_FALSE(a.isPlaying("a"));
    EXPECT_TRUE(a.isPlaying("b"));
    run(kDt);
    EXPECT_FLOAT_EQ(armX(), 3.0f) << "the one clip left drives the part alone";
}

TEST_F(AnimationTest, PlaysItsDefaultClipAutomaticallyUnlessToldOtherwise) {
    auto& a = rig->addComponent<Animation>();
    a.clips.push_back(hold("first", {1, 0, 0}));
    a.clips.push_back(hold("idle", {2, 0, 0}));
    a.defaultClip = "idle";
    GameObject& other = e.scene().createObject("Other");
    other.createChild("Arm");
    auto& b = other.addComponent<Animation>();
    b.clips = a.clips;
    b.defaultClip = "idle";
    // Played before the first frame, which is when the default clip would start.
    b.play("first");
    run(kDt);
    EXPECT_TRUE(a.isPlaying("idle"));
    EXPECT_FLOAT_EQ(armX(), 2.0f);
    EXPECT_TRUE(b.isPlaying("first")) << "a clip played before start is kept";
    EXPECT_FALSE(b.isPlaying("idle"));
}

TEST_F(AnimationTest, CopyAnimatesItsOwnRig) {
    auto& a = rig->addComponent<Animation>();
    a.clips.push_back(line("wave", "Arm", {0, 0, 0}, {2, 0, 0}, 1, WrapMode::Loop));
    a.play("wave");
    run(0.5f);
    GameObject& copy = e.scene().instantiate(*rig);
    // The original reaches 0.75 s and x = 1.5. The copy was not told to play, yet it runs from its
    // own start and reaches 2 * 0.25 = 0.5; a copied running time would have put it at 1.5 too.
    run(0.25f);
    EXPECT_NEAR(armX(), 1.5f, 1e-5f);
    EXPECT_NEAR(copy.findChild("Arm")->transform().localPosition().x, 0.5f, 1e-5f)
        << "the copy starts afresh and moves its own part";
}

TEST_F(AnimationTest, ClipsComeFromSceneFiles) {
    // The types must be registered before loading, since the file names the component by its type
    // string.
    engine::registerAnimComponents(e.registry());
    // The process id in the name keeps test runs that go on at the same time out of each other's
    // files.
    const auto dir =
        std::filesystem::temp_directory_path() / ("lanechase-anim-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto file = dir / "rig.json";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the scene is loaded from the file.
    std::ofstream(file) << R"({"objects": [{"name": "Prisoner", "children": [{"name": "Hips"}],
      "components": [{"type": "Animation", "defaultClip": "run", "clips": [
        {"name": "jump", "length": 1, "curves": []},
        {"name": "run", "length": 1, "wrapMode": "Loop", "curves": [
          {"path": "Hips", "property": "localPosition", "interpolation": "Smooth",
           "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [2, 0, 0]}]}]}]}]}]})";
    engine::SceneFile(e).loadScene(file);
    // Done before the assertions, because a failed ASSERT leaves the test and would skip a later
    // clean-up.
    std::filesystem::remove_all(dir);

    GameObject* prisoner = e.scene().find("Prisoner");
    ASSERT_NE(prisoner, nullptr);
    auto* a = prisoner->getComponent<Animation>();
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->clips.size(), 2u);
    EXPECT_EQ(a->clips[1].wrapMode, WrapMode::Loop);
    // The default clip is the second in the list, so it is picked by name and starts without a
    // call to play. At a quarter of the clip the Smooth curve has covered 0.15625 of the way to 2.
    run(0.25f);
    EXPECT_TRUE(a->isPlaying("run"));
    EXPECT_NEAR(prisoner->findChild("Hips")->transform().localPosition().x, 2 * 0.15625f, 1e-5f);
}

} // namespace
