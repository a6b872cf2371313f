// The follow camera behind the rider: its offsets while running, the shake after hits, the death view.
#include "engine/core/Transform.h"
#include "tests/game/runner/RunnerScene.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using lanechase::CameraControllerCS;

// GoogleTest builds a fresh fixture for each test, so a changed offset or state never reaches the
// next one. Both pointers refer into the scene held by r and are valid only while it lives.
struct CameraControllerCSTest : ::testing::Test {
    runnertest::RunnerScene r;
    CameraControllerCS* camera = nullptr;
    engine::Transform* lens = nullptr;

    void SetUp() override {
        engine::GameObject* object = r.e.scene().find("Main Camera");
        // A fatal failure in SetUp skips the test body, so no test runs with null pointers.
        ASSERT_NE(object, nullptr);
        // Pitched down toward the road as the scene authors it, looking along the road.
        object->transform().setLocalEulerAngles({14, 90, 0});
        camera = object->getComponent<CameraControllerCS>();
        lens = &object->transform();
    }
    // Where the following camera belongs for the rider's present place.
    glm::vec3 followPlace() const {
        // The place mixes two sources: x comes from the rider, z from the mesh, which carries the
        // sideways shift. The height is absolute, so it does not follow a jump. At angle 0 the
        // back vector is (-1, 0, 0), and a distance of 45 with an x offset of -30 puts the camera
        // 75 behind the rider.
        const glm::vec3 rider = r.riderPosition();
        const glm::vec3 mesh = r.player->findChild("PlayerRotation/PlayerMesh")->transform().position();
        const glm::vec3 back = CameraControllerCS::rotateAlongY({-1, 0, 0}, -r.runner->tCurrentAngle);
        return {rider.x + back.x * camera->fCameraDistance + camera->fCameraPositionX,
                camera->fCameraPositionY, mesh.z + back.z * camera->fCameraDistance};
    }
};

TEST_F(CameraControllerCSTest, BeforeTheRunItKeepsItsPlaceAndPitch) {
    lens->setPosition({-45, 22, 0});
    r.frames(20);
    EXPECT_EQ(camera->iCameraState, 0);
    EXPECT_EQ(lens->position(), glm::vec3(-45, 22, 0));
    EXPECT_NEAR(camera->fCameraRotationX, 14, 1e-3f);
    EXPECT_NEAR(lens->localEulerAngles().x, 14, 1e-3f);
    EXPECT_NEAR(lens->localEulerAngles().y, 90, 1e-2f) << "a straight road keeps the yaw at 90";
}

TEST_F(CameraControllerCSTest, FollowsBehindTheRiderWithItsOffsetsAndEasesOutTo45) {
    camera->fCameraPositionX = -30;
    camera->fCameraPositionY = 55;
    r.launch();
    EXPECT_EQ(camera->iCameraState, 1);
    r.frames(300);
    ASSERT_GT(r.runner->fCurrentDistance, 500) << "the rider is running";
    EXPECT_NEAR(camera->fCameraDistance, 45, 0.05f);

    // Frozen, the rider stands still and the camera settles exactly on its place.
    r.run->bGamePaused = true;
    r.frames(2);
    const glm::vec3 want = followPlace();
    EXPECT_NEAR(lens->position().x, want.x, 1e-2f);
    EXPECT_FLOAT_EQ(lens->position().y, 55);
    EXPECT_NEAR(lens->position().z, want.z, 1e-2f);
    // Repeats the check with plain numbers, so an error shared by followPlace and the camera would
    // still show.
    EXPECT_NEAR(lens->position().x, r.riderPosition().x - 45 - 30, 0.1f);
    EXPECT_NEAR(lens->localEulerAngles().x, 14, 1e-2f) << "the pitch is kept while following";
}

TEST_F(CameraControllerCSTest, StaysWithinOneStrideOfItsPlaceWhileRunning) {
    r.launch();
    r.frames(200);
    for (int i = 0; i < 50; ++i) {
        // The rider and the camera need not move in the same part of a tick, so the camera may
        // trail by what the rider covered in that tick. The stride is measured afresh because the
        // speed keeps rising.
        const float before = r.riderPosition().x;
        r.frames(1);
        const float stride = r.riderPosition().x - before;
        ASSERT_GT(stride, 0);
        const glm::vec3 want = followPlace();
        EXPECT_LE(std::abs(lens->position().x - want.x), stride + 1e-2f) << "tick " << i;
        EXPECT_FLOAT_EQ(lens->position().y, camera->fCameraPositionY);
        EXPECT_NEAR(lens->position().z, want.z, 1e-2f);
    }
}

TEST_F(CameraControllerCSTest, ShakeImpulsesByHitKind) {
    struct Case {
        int value;
        float impulse;
    };
    const Case cases[] = {{1, 1.0f}, {2, 2.0f}, {3, 1.3f}, {4, 1.5f},
                          {5, 1.3f}, {0, 0.7f}, {6, 0.7f}, {-1, 0.7f}};
    for (const Case& c : cases) {
        // Kinds 1 to 5 set none of their impulses to 0.7, so a result of 0.7 proves that 0, 6 and
        // -1 left the field alone instead of keeping the previous case's impulse.
        camera->fCamShakeImpulse = 0.7f;
        camera->setCameraShakeImpulseValue(c.value);
        EXPECT_FLOAT_EQ(camera->fCamShakeImpulse, c.impulse) << "value " << c.value;
    }
}

TEST_F(CameraControllerCSTest, AHeadOnShakeJoltsTheCameraAndDiesDownInAboutASecond) {
    r.launch();
    r.frames(100);
    camera->setCameraShakeImpulseValue(5);
    float last = camera->fCamShakeImpulse;
    int jolts = 0;
    int ticks = 0;
    // The limit of 200 ticks ends the loop if the impulse never reaches zero; the checks after it
    // then fail.
    while (camera->fCamShakeImpulse > 0 && ticks < 200) {
        r.frames(1);
        ++ticks;
        EXPECT_LT(camera->fCamShakeImpulse, last);
        const float up = lens->position().y - camera->fCameraPositionY;
        // The bound is the impulse from before the tick, since the jolt may be taken before that
        // tick's decay.
        EXPECT_LE(std::abs(up), last + 1e-4f) << "a jolt is at most the impulse";
        if (std::abs(up) > 1e-3f) ++jolts;
        last = camera->fCamShakeImpulse;
    }
    EXPECT_FLOAT_EQ(camera->fCamShakeImpulse, 0);
    // At 0.02 s a tick, 1.2 s is 60 ticks, and the tolerance accepts about 55 to 65.
    EXPECT_NEAR(static_cast<float>(ticks) * runnertest::kTick, 1.2f, 0.1f);
    EXPECT_GT(jolts, ticks / 2) << "the camera moves while it shakes";
    // The tick that brings the impulse to zero may still have displaced the lens, so the height is
    // compared one tick later.
    r.frames(1);
    EXPECT_FLOAT_EQ(lens->position().y, camera->fCameraPositionY) << "back on its height once still";
}

TEST_F(CameraControllerCSTest, FrozenWorldStillEasesTheDistanceAndDecaysAShake) {
    r.launch();
    r.frames(10);
    r.run->bGamePaused = true;
    const float distance = camera->fCameraDistance;
    camera->setCameraShakeImpulseValue(2);
    // Ten ticks are 0.2 s, too short for the easing or the shake to finish, so both must be caught
    // midway.
    r.frames(10);
    EXPECT_GT(camera->fCameraDistance, distance);
    EXPECT_LT(camera->fCamShakeImpulse, 2.0f);
    EXPECT_GT(camera->fCamShakeImpulse, 0);
}

TEST_F(CameraControllerCSTest, WithTheEnergyGoneItPullsBackUpAndPitchesDown) {
    r.launch();
    r.frames(300);
    r.run->decrementEnergy(100);
    r.frames(1);
    EXPECT_EQ(camera->iCameraState, 2);
    r.frames(300);
    // The distance has eased from 45 to 60 by now, but the pitch does not build up over the ticks:
    // 25 * 0.02 is one half, so it stays at 14 + 26 * 0.5 = 27 and never arrives at 40.
    EXPECT_NEAR(camera->fCameraDistance, 60, 0.05f);
    // Each tick starts again from the authored pitch and goes the tick's share of the way to 40.
    EXPECT_NEAR(lens->localEulerAngles().x, 14 + (40 - 14) * 25 * runnertest::kTick, 0.01f);
    EXPECT_NEAR(lens->localEulerAngles().y, 90, 0.01f) << "the yaw is kept";
    r.run->bGamePaused = true;
    r.frames(1);
    const glm::vec3 back = CameraControllerCS::rotateAlongY({-1, 0, 0}, -r.runner->tCurrentAngle);
    // Here the height is 30 above the rider, unlike the absolute height used while following.
    const glm::vec3 want = r.riderPosition() + back * camera->fCameraDistance + glm::vec3(0, 30, 0);
    EXPECT_NEAR(lens->position().x, want.x, 1e-2f);
    EXPECT_NEAR(lens->position().y, want.y, 1e-2f);
    EXPECT_NEAR(lens->position().z, want.z, 1e-2f);

    // The end of a revive puts it back to following, easing in again from 60 to 45.
    r.run->bGamePaused = false;
    // State and energy are restored together, because zero energy moves a following camera to
    // state 2 within a tick, as seen above.
    camera->iCameraState = 1;
    r.run->CurrentEnergy = 100;
    r.frames(300);
    EXPECT_EQ(camera->iCameraState, 1);
    EXPECT_NEAR(camera->fCameraDistance, 45, 0.05f);
}

TEST(CameraRotateAlongYTest, TurnsAboutTheVerticalAxisAndDropsTheHeight) {
    struct Case {
        glm::vec3 v;
        float angle;
        glm::vec3 want;
    };
    // Angles are in degrees, with x' = x cos + z sin and z' = z cos - x sin. For (2, 5, 0) at 45
    // that gives 2 * 0.7071 = 1.414 for x and -1.414 for z, while the height of 5 is dropped.
    const Case cases[] = {
        {{-1, 0, 0}, 0, {-1, 0, 0}},
        {{-1, 0, 0}, -90, {0, 0, -1}},
        {{-1, 0, 0}, 90, {0, 0, 1}},
        {{-1, 0, 0}, 180, {1, 0, 0}},
        {{2, 5, 0}, 45, {std::sqrt(2.0f), 0, -std::sqrt(2.0f)}},
        {{0, 0, 1}, 90, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        const glm::vec3 got = CameraControllerCS::rotateAlongY(c.v, c.angle);
        EXPECT_NEAR(got.x, c.want.x, 1e-3f) << c.angle;
        EXPECT_EQ(got.y, 0) << c.angle;
        EXPECT_NEAR(got.z, c.want.z, 1e-3f) << c.angle;
    }
}

} // namespace
