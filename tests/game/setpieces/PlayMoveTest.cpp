/*
 * Clicks on a floor seen from above and checks how a walker turns the click into a target, a
 * velocity, a turn and a stop. WalkerScene takes the camera height as a parameter, so one test can
 * vary the distance to the ground. clickAt projects a world point to the screen and presses there.
 * The frame run inside the click already moves the walker, so the frame counts in the tests start
 * one frame in.
 */
#include "game/setpieces/PlayMove.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterMotion.h"
#include "engine/render/Camera.h"
#include "tests/game/setpieces/UtilitiesRig.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace {

using lanechase::PlayMove;

// A floor with its top at y = 0, a camera looking straight down on it from `height`, and the
// walker standing at the origin facing +z.
struct WalkerScene {
    utilitiestest::Rig rig;
    engine::Camera* camera = nullptr;
    PlayMove* walker = nullptr;
    engine::GameObject* marker = nullptr;

    void build(float height) {
        engine::Scene& s = rig.e.scene();
        engine::GameObject& floor = s.createObject("Floor");
        // The box is 1 high, so its centre at -0.5 puts the top face at 0.
        floor.transform().setPosition({0, -0.5f, 0});
        floor.addComponent<engine::BoxCollider>().size = {100, 1, 100};
        engine::GameObject& eye = s.createObject("Camera");
        eye.transform().setPosition({0, height, 0});
        eye.transform().setLocalEulerAngles({90, 0, 0});
        camera = &eye.addComponent<engine::Camera>();
        // Beyond the 600 units of the highest camera used here, so the far plane is not what
        // limits a click.
        camera->farClip = 2000;
        marker = &s.createObject("Marker");
        marker->setActive(false);
        engine::GameObject& w = s.createObject("Walker");
        w.addComponent<engine::CapsuleCollider>().center = {0, 1, 0};
        w.addComponent<engine::CharacterMotion>();
        walker = &w.addComponent<PlayMove>();
        walker->pointEffect = marker;
        rig.frame();
    }
    void clickAt(glm::vec3 world) { clickScreen(glm::vec2(camera->worldToScreenPoint(world))); }
    void clickScreen(glm::vec2 p) {
        rig.e.input().pointerDown(p);
        rig.frame();
        rig.e.input().pointerUp(p);
    }
    // Counts the live copies among the root objects. The original marker is left out by pointer,
    // and a copy already destroyed but still listed does not count.
    int markers() {
        int n = 0;
        for (const auto& o : rig.e.scene().roots())
            if (o.get() != marker && o->name().starts_with("Marker") && !o->isDestroyed()) ++n;
        return n;
    }
    glm::vec3 at() const { return walker->transform().position(); }
    float headingDegrees() const {
        const glm::vec3 f = walker->transform().forward();
        // With x first and z second, facing +z gives 0 degrees and facing +x gives 90.
        return glm::degrees(std::atan2(f.x, f.z));
    }
};

struct Walker : ::testing::Test, WalkerScene {
    void SetUp() override { build(20); }
};

TEST_F(Walker, BeforeAnyClickItStaysPutFacingAsPlaced) {
    for (int i = 0; i < 30; ++i) rig.frame();
    EXPECT_NEAR(glm::length(at()), 0, 1e-4);
    EXPECT_NEAR(headingDegrees(), 0, 1e-3);
    EXPECT_EQ(walker->destPoint, glm::vec3(0));
}

TEST_F(Walker, AClickSetsTheTargetShowsTheMarkerForHalfASecondAndAimsWithAPull) {
    clickAt({6, 0, 0});
    EXPECT_NEAR(walker->destPoint.x, 6, 0.05);
    EXPECT_NEAR(walker->destPoint.y, 0, 1e-3);
    EXPECT_NEAR(walker->velocity().x, 3, 0.05);
    EXPECT_EQ(walker->velocity().y, -10);
    EXPECT_EQ(markers(), 1);
    for (int i = 0; i < 24; ++i) rig.frame(); // 0.4 s in all
    EXPECT_EQ(markers(), 1);
    // With the click's own frame this makes 37 frames, about 0.62 s, clear of the half-second
    // limit.
    for (int i = 0; i < 12; ++i) rig.frame();
    EXPECT_EQ(markers(), 0);
}

TEST_F(Walker, WalksAtItsSpeedStopsWithinReachAndKeepsItsFacing) {
    clickAt({6, 0, 0});
    for (int i = 0; i < 30; ++i) rig.frame();
    EXPECT_NEAR(at().x, 3.0f * 31 / 60, 0.06); // half a second and a frame at 3 units a second
    EXPECT_NEAR(at().y, 0, 1e-3);              // the pull keeps it on the floor
    // In all 151 frames at 0.05 would cover 7.55 units, more than the 6 to the target, so it is
    // the reach and not the time that ends the walk.
    for (int i = 0; i < 120; ++i) rig.frame();
    // It stops on the first frame that ends within reach; a frame's step is 0.05.
    EXPECT_GE(at().x, 6 - 1.2f - 1e-3f);
    EXPECT_LT(at().x, 6 - 1.2f + 0.05f + 1e-3f);
    EXPECT_NEAR(headingDegrees(), 90, 0.5);
}

TEST_F(Walker, TurnsAtMostThreeHundredSixtyDegreesASecond) {
    clickAt({6, 0, 0});
    EXPECT_NEAR(headingDegrees(), 6, 0.05); // one 60th of a second
    // Ten frames with the click's own, at 6 degrees each, make 60, still short of the 90 that
    // faces the target.
    for (int i = 0; i < 9; ++i) rig.frame();
    EXPECT_NEAR(headingDegrees(), 60, 0.3);
}

TEST_F(Walker, AClickOnNothingLeavesTheTargetAlone) {
    clickAt({6, 0, 0});
    const glm::vec3 target = walker->destPoint;
    walker->transform().setPosition({0, 0, 0});
    camera->transform().setLocalEulerAngles({-90, 0, 0}); // at the sky now
    clickScreen({540, 960});
    EXPECT_EQ(walker->destPoint, target);
    EXPECT_EQ(markers(), 1); // only the first click's
}

TEST(PlayMoveTest, GroundFurtherThanFiveHundredUnitsIsOutOfReach) {
    for (float height : {400.0f, 600.0f}) {
        WalkerScene scene;
        scene.build(height);
        scene.clickAt({6, 0, 0});
        // The target starts at zero, so a non-zero x means that the click found the ground.
        EXPECT_EQ(scene.walker->destPoint.x != 0, height < 500) << height;
    }
}

} // namespace
