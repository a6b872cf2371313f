// The run-up: the rider and the enemy running along their right axes until something tagged
// "Launcher" enters the launcher's trigger volume, and what that contact hands over.
#include "game/launch/Launcher.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "tests/game/launch/LaunchScene.h"

#include <gtest/gtest.h>

namespace {

using lanechase::Launcher;

// Builds the smallest set the launcher needs: rider, enemy, tagged probe, two cameras and a
// trigger volume. The launcher's object is removed by a launch, so launcher and launcherObject
// must not be used after one.
struct LauncherTest : ::testing::Test {
    launchtest::LaunchScene s;
    engine::GameObject* player = nullptr;
    engine::GameObject* enemy = nullptr;
    engine::GameObject* probe = nullptr;
    engine::GameObject* startAnim = nullptr;
    engine::GameObject* launcherObject = nullptr;
    engine::Camera* mainCam = nullptr;
    engine::Camera* startupCam = nullptr;
    Launcher* launcher = nullptr;

    void SetUp() override {
        engine::Scene& scene = s.e.scene();
        scene.beginBatch();
        player = &s.object("Runner");
        enemy = &s.object("Chaser");
        enemy->transform().setPosition({-40, 0, 0});
        // What the run-up carries into the volume, a little ahead of the rider.
        probe = &player->createChild("Probe");
        probe->setTag("Launcher");
        probe->transform().setLocalPosition({5, 2, 0});
        // The box reaches 1 unit either side of its centre, so its front face is 6 units ahead of
        // the rider. It shares the volume's height of 2, so the two meet along x.
        probe->addComponent<engine::BoxCollider>().size = {2, 2, 2};
        probe->addComponent<engine::Rigidbody>();

        mainCam = &s.object("GameCamera").addComponent<engine::Camera>();
        // Starts disabled so that finding it enabled later proves the hand-over.
        mainCam->setEnabled(false);
        startupCam = &s.object("IntroCamera").addComponent<engine::Camera>();
        startAnim = &s.object("StartAnim");

        launcherObject = &s.object("Launcher");
        launcherObject->transform().setPosition({200, 2, 0});
        auto& volume = launcherObject->addComponent<engine::BoxCollider>();
        volume.isTrigger = true;
        // The volume spans x 195 to 205. At 90 units a second the probe moves 1.8 units a tick, so
        // it cannot jump over the volume between two ticks.
        volume.size = {10, 20, 60};
        launcher = &launcherObject->addComponent<Launcher>();
        launcher->mainCam = mainCam;
        launcher->startupCam = startupCam;
        launcher->player = player;
        launcher->enemy = enemy;
        launcher->startAnim = startAnim;
        scene.endBatch();
    }
    // The lookup is by name. The probe only carries "Launcher" as its tag and is named "Probe", so
    // it does not count as the launcher.
    bool launched() { return s.e.scene().find("Launcher") == nullptr; }
};

TEST_F(LauncherTest, AtCreationTheStartAnimationIsHiddenAndTheRunUpIdle) {
    // Both flags are raised before the first frame, and that frame has to clear them; an authored
    // value must not start the run-up.
    launcher->runnn = true; // as a scene could author it
    launcher->go = true;
    s.frames(1);
    EXPECT_FALSE(startAnim->activeSelf());
    EXPECT_FALSE(launcher->runnn);
    EXPECT_FALSE(launcher->go);
    // Two seconds, in which a running rider would have covered 180 units, so the exact comparison
    // of positions is a real test of standing still.
    s.frames(100);
    EXPECT_EQ(player->transform().position(), glm::vec3(0));
    EXPECT_EQ(enemy->transform().position(), glm::vec3(-40, 0, 0));
    EXPECT_FALSE(launched());
}

TEST_F(LauncherTest, TheRunUpMovesEachAlongItsOwnRightAxisTheEnemyFiveUnitsASecondSlower) {
    // Turned objects run where their right axis points, not along the world's x.
    player->transform().setEulerAngles({0, 90, 0});
    enemy->transform().setEulerAngles({0, -30, 0});
    launcherObject->transform().setPosition({0, 2, 900}); // off both routes
    s.frames(1);
    const glm::vec3 playerRight = player->transform().right();
    const glm::vec3 enemyRight = enemy->transform().right();
    // Turned by 90 degrees, the rider's right axis has almost no x part, so code that moved it
    // along the world's x would be far off the expected point.
    ASSERT_LT(playerRight.x, 0.01f);

    launcher->PlayerRun();
    EXPECT_TRUE(launcher->runnn);
    struct Step {
        int frames;
        float dt;
    };
    glm::vec3 p = player->transform().position();
    glm::vec3 q = enemy->transform().position();
    // The steps last 1 s, 0.5 s and 0.4 s, so the rider should cover 90, 45 and 36 units and the
    // enemy 85, 42.5 and 34. Differing frame times show that the distance depends on time and not
    // on the number of frames.
    for (const Step& step : {Step{50, 0.02f}, Step{30, 1.0f / 60}, Step{4, 0.1f}}) {
        s.frames(step.frames, step.dt);
        const float seconds = static_cast<float>(step.frames) * step.dt;
        p += playerRight * (90 * seconds);
        q += enemyRight * (85 * seconds);
        EXPECT_NEAR(glm::distance(player->transform().position(), p), 0, 1e-3f) << step.dt;
        EXPECT_NEAR(glm::distance(enemy->transform().position(), q), 0, 1e-3f) << step.dt;
    }
    EXPECT_FALSE(launched()) << "with no volume on the way there is no launch, however long it runs";
}

TEST_F(LauncherTest, PlayOnlyRaisesItsFlag) {
    s.frames(1);
    // Play and PlayerRun raise different flags: go moves nobody, while runnn is the one that sets
    // the rider and the enemy running.
    launcher->Play();
    EXPECT_TRUE(launcher->go);
    EXPECT_FALSE(launcher->runnn);
    s.frames(20);
    EXPECT_EQ(player->transform().position(), glm::vec3(0));
}

TEST_F(LauncherTest, TheTaggedObjectEnteringTheVolumeHandsOverToTheGameCamera) {
    s.frames(1);
    launcher->runnn = true;
    // The probe's front reaches the volume's near face (x 195) when the rider is at 189: 2.1 s.
    const int frames = s.framesUntil([&] { return launched(); }, 500);
    ASSERT_GT(frames, 0);
    // 189 / 90 is 2.1 s, or 105 frames; the contact may be off by three frames.
    EXPECT_NEAR(static_cast<float>(frames) * launchtest::kTick, 189.0f / 90, 3 * launchtest::kTick);
    EXPECT_TRUE(mainCam->enabled());
    EXPECT_FALSE(startupCam->gameObject().activeSelf());
    EXPECT_TRUE(startupCam->enabled()) << "the intro camera's object goes, the component is left";
    EXPECT_TRUE(startAnim->activeSelf());

    // The launcher is gone, so nothing moves the two any further.
    const glm::vec3 at = player->transform().position();
    s.frames(20);
    EXPECT_EQ(player->transform().position(), at);
}

TEST_F(LauncherTest, AnUntaggedObjectInTheVolumeNeitherLaunchesNorRemovesIt) {
    // The tag is the only difference from the test before, so the missing launch can only come
    // from it.
    probe->setTag("Untagged");
    s.frames(1);
    launcher->runnn = true;
    s.frames(150); // the probe passes right through the volume
    // Makes sure the pass really happened: with the rider beyond 220, the probe's back face is
    // beyond 224, well past the volume's far side at 205.
    ASSERT_GT(player->transform().position().x, 220);
    EXPECT_FALSE(launched());
    EXPECT_TRUE(launcher->runnn);
    EXPECT_FALSE(mainCam->enabled());
    EXPECT_TRUE(startupCam->gameObject().activeSelf());
    EXPECT_FALSE(startAnim->activeSelf());
}

TEST_F(LauncherTest, EveryFieldIsReflectedInOrder) {
    engine::FieldList fields;
    launcher->reflect(fields);
    // The list fixes both the names and their order, so a field added to reflect or moved within
    // it needs the same change here.
    const std::vector<std::string_view> names{"rInGameScript",
                                              "mainCam",
                                              "startupCam",
                                              "player",
                                              "enemy",
                                              "go",
                                              "runnn",
                                              "startAnim",
                                              "rot",
                                              "handleTap",
                                              "hcameraController",
                                              "playerAnimator",
                                              "enemyAnimator"};
    // Fatal, because the loop indexes both lists by the same number and would read past the end of
    // the shorter one.
    ASSERT_EQ(fields.fields.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(fields.fields[i].name, names[i]);
        // Three of the thirteen fields are expected to be private and the other ten public.
        const bool hidden =
            names[i] == "rInGameScript" || names[i] == "handleTap" || names[i] == "hcameraController";
        EXPECT_EQ(fields.fields[i].access, hidden ? engine::Access::Private : engine::Access::Public)
            << names[i];
    }
}

} // namespace
