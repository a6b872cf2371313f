// The set pieces as the game carries them: the patch templates' pieces laid ahead of the launched
// rider on the game's own scene, and the run-up's door and pillars in the launch sequence.
#include "app/GameApp.h"
#include "app/Options.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/TemplateLibrary.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/launch/Launcher.h"
#include "game/run/InGameScriptCS.h"
#include "game/setpieces/destroyBridge.h"
#include "game/track/PatchesRandomizerCS.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Each test boots the whole engine headless on the real content, steps it in 0.02 s frames and
// reads scene objects to see what the set pieces did. The fixture loads the first scene and keeps
// the rider; launch starts the run, and layAhead then places a template's piece in the rider's
// path, so a test has to launch before it measures a distance ahead. From there the rider's own
// motion brings its probes into the trigger volumes, and the tests wait in bounded loops so a
// piece that never reacts fails instead of hanging. RunUpTest skips launch and drives the Launcher
// object already in the scene.
constexpr float kTick = 0.02f;

struct SetPiecesInGameTest : ::testing::Test {
    engine::Engine e;
    fs::path data;
    engine::GameObject* player = nullptr;

    void SetUp() override {
        e.log().setSink(nullptr);
        e.log().setCapture(true);
        // The process id keeps test processes that run at the same time out of each other's saved
        // data; TearDown removes the directory.
        data = fs::temp_directory_path() / ("lanechase-setpieces-" + std::to_string(::getpid()));
        lanechase::Options o;
        o.headless = true;
        o.dataDir = data.string();
        lanechase::configureEngine(e, o, fs::path(LANECHASE_SOURCE_DIR) / "content");
        e.loadFirstScene();
        // One frame runs before the lookup, so the scene has been stepped once when a test starts
        // to use the rider.
        e.frame(kTick);
        player = e.scene().find("Player");
        ASSERT_NE(player, nullptr);
    }
    void TearDown() override { fs::remove_all(data); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) e.frame(kTick);
    }
    // Starts the run by a direct call, without the run-up, then lets 20 frames (0.4 s) pass so
    // that pieces are laid ahead of a rider already under way. A failed assertion here leaves only
    // this helper, not the test that called it.
    void launch() {
        auto* run = player->getComponent<lanechase::InGameScriptCS>();
        ASSERT_NE(run, nullptr);
        run->launchGame();
        frames(20);
    }
    // A piece of a patch template, laid on the road `ahead` units in front of the rider.
    engine::GameObject& layAhead(std::string_view patch, std::string_view piece, float ahead) {
        const engine::GameObject* tmpl = e.templates().get(patch);
        EXPECT_NE(tmpl, nullptr) << patch;
        const engine::GameObject* original = tmpl ? tmpl->findChild(piece) : nullptr;
        EXPECT_NE(original, nullptr) << piece;
        // The road runs along x. The piece takes the rider's z, so it lies in the rider's line,
        // and y 0 whatever the rider's height; the identity rotation keeps its volume aligned with
        // the road.
        const glm::vec3 at{player->transform().position().x + ahead, 0, player->transform().position().z};
        return e.scene().instantiate(*original, at, glm::quat(1, 0, 0, 0));
    }
};

TEST_F(SetPiecesInGameTest, TheRiderPassingAHurdleSoundsItFromEnteringToLeaving) {
    launch();
    engine::GameObject& hurdle = layAhead("PatchHurdle", "SetPieces/Hurdle", 300);
    auto* sound = hurdle.getComponent<engine::AudioSource>();
    ASSERT_NE(sound, nullptr);
    engine::GameObject* front = e.scene().find("PlayerFrontCollider");
    ASSERT_NE(front, nullptr);

    // Frames in which it played, and where the front probe was in the first and the last of them.
    int first = -1, last = -1, played = 0;
    float enteredAt = 0, leftAt = 0;
    // Runs until the sound has started and then stopped: before the first playing frame only the
    // limit of 1000 counts, afterwards the loop goes on only if the previous frame played. With
    // sound in frames 40 to 44, frame 45 is silent and the check at 46 finds last at 44 and ends.
    // The playing frames are therefore one unbroken stretch.
    for (int i = 0; i < 1000 && (first < 0 || last == i - 1); ++i) {
        e.frame(kTick);
        if (!sound->isPlaying()) continue;
        if (first < 0) {
            first = i;
            enteredAt = front->transform().position().x;
        }
        last = i;
        leftAt = front->transform().position().x;
        ++played;
    }
    ASSERT_GE(first, 0) << "the hurdle never sounded";
    EXPECT_FALSE(sound->isPlaying()) << "it stops once the probe has left";
    // The volume is 80 long and the probe 2: the sound covers that stretch of road, give or
    // take the distance of one frame at the rider's speed either side.
    const float hurdleX = hurdle.transform().position().x;
    // Mean travel per frame while sounding: n playing frames span n - 1 steps. The max keeps a
    // sound of a single frame from dividing by zero.
    const float step = (leftAt - enteredAt) / std::max(1, played - 1);
    // Contact begins and ends when the centres are half of each length apart: 80 / 2 + 2 / 2 = 41.
    EXPECT_NEAR(enteredAt, hurdleX - 41, 2 * step);
    EXPECT_NEAR(leftAt, hurdleX + 41, 2 * step);
    // Two more seconds of running show that the sound does not start again behind the rider.
    frames(100);
    EXPECT_FALSE(sound->isPlaying());
}

TEST_F(SetPiecesInGameTest, TheRidersBridgeProbeCollapsesTheBridgeAheadAndTheDustGoesAfterThreeSeconds) {
    engine::GameObject* probe = player->findChild("BridgeProbe");
    ASSERT_NE(probe, nullptr) << "the scene gives the rider its bridge probe";
    // The bridge reacts to this exact tag, so the scene's probe has to carry it in lower case.
    EXPECT_TRUE(probe->compareTag("g"));
    launch();

    engine::GameObject& piece = layAhead("PatchBridge", "SetPieces/BridgeCollapse", 400);
    engine::GameObject* bridge = piece.findChild("Bridge");
    engine::GameObject* dust = piece.findChild("Dust");
    ASSERT_NE(bridge, nullptr);
    ASSERT_NE(dust, nullptr);
    auto* collapse = piece.getComponent<lanechase::destroyBridge>();
    ASSERT_NE(collapse, nullptr);
    // The instantiated piece must refer to its own children. References still pointing into the
    // template would leave the bridge on the road standing.
    EXPECT_EQ(collapse->bridge, bridge);
    EXPECT_EQ(collapse->dust, dust);
    ASSERT_TRUE(bridge->activeSelf());
    ASSERT_FALSE(dust->activeSelf());

    // At most 1000 frames, 20 s of game time, for the probe to reach the volume.
    int i = 0;
    while (bridge->activeSelf() && i++ < 1000) e.frame(kTick);
    ASSERT_FALSE(bridge->activeSelf()) << "the rider never reached the bridge";
    EXPECT_TRUE(dust->activeSelf());
    // It falls in sight of the rider, some way ahead of it.
    const float ahead = piece.transform().position().x - player->transform().position().x;
    EXPECT_GT(ahead, 100);
    EXPECT_LT(ahead, 200);
    // Taken in the frame of the collapse, so the difference below is the life of the dust alone.
    // The tolerance of 0.05 s allows for the clock moving in steps of 0.02 s.
    const float collapsed = e.time().time;
    while (dust->activeSelf() && e.time().time < collapsed + 10) e.frame(kTick);
    EXPECT_NEAR(e.time().time - collapsed, 3.0f, 0.05f);
    EXPECT_FALSE(bridge->activeSelf());
    EXPECT_GT(player->transform().position().x, piece.transform().position().x) << "ran on through the dust";
}

TEST_F(SetPiecesInGameTest, ARiderHighInAJumpStillCollapsesTheBridge) {
    launch();
    engine::GameObject& piece = layAhead("PatchBridge", "SetPieces/BridgeCollapse", 400);
    const auto* volume = piece.getComponent<engine::BoxCollider>();
    engine::GameObject* probe = player->findChild("BridgeProbe");
    ASSERT_NE(volume, nullptr);
    ASSERT_NE(probe, nullptr);
    // The volume's near face along the road, from the collider's centre offset and half its
    // length. This holds because layAhead places the piece without rotation.
    const float nearFace = piece.transform().position().x + volume->center.x - volume->size.x / 2;
    // Read before the jump, as the height the probe is compared with at the end.
    const float grounded = probe->transform().position().y;

    // Jump so that the top of the jump, about 0.44 s after take-off, falls at the volume.
    float last = player->transform().position().x;
    for (int i = 0; i < 1000; ++i) {
        e.frame(kTick);
        const float x = player->transform().position().x;
        // Speed comes from the last frame's travel, so the take-off point follows the rider's
        // current pace. At 100 units a second the loop would stop once the face is 44 units away
        // or nearer.
        const float speed = (x - last) / kTick;
        last = x;
        if (nearFace - x <= speed * 0.44f) break;
    }
    // The key is held over exactly one frame, so the game sees the press before the release.
    e.input().keyDown(engine::Key::Up);
    e.frame(kTick);
    e.input().keyUp(engine::Key::Up);

    engine::GameObject* bridge = piece.findChild("Bridge");
    int i = 0;
    while (bridge->activeSelf() && i++ < 200) e.frame(kTick);
    ASSERT_FALSE(bridge->activeSelf()) << "the jump carried the probe over the volume";
    // Without this height check the test would also pass if the rider had never left the ground.
    EXPECT_GT(probe->transform().position().y, grounded + 20) << "it came down high in the jump";
}

// Tags of the rider's probe that must not bring the bridge down. The run-up's probe, tagged
// "Launcher", passes through the bridge's volume in every one of these runs too.
class BridgeProbeTags : public SetPiecesInGameTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(BridgeProbeTags, TheRiderRunsUnderTheStandingBridge) {
    engine::GameObject* probe = player->findChild("BridgeProbe");
    ASSERT_NE(probe, nullptr);
    // The tag is changed before the launch, so the probe never meets the bridge with its original
    // tag.
    probe->setTag(GetParam());
    // This probe has to exist, or the runs would not show that its tag leaves the bridge standing.
    ASSERT_NE(player->findChild("LaunchProbe"), nullptr);
    launch();
    engine::GameObject& piece = layAhead("PatchBridge", "SetPieces/BridgeCollapse", 400);
    const float x = piece.transform().position().x;
    // The run goes on until the rider is 100 units past the piece. The bridge probe works ahead of
    // the rider, so by then it has been through the volume as well, and a standing bridge means
    // the contact was ignored.
    int i = 0;
    while (player->transform().position().x < x + 100 && i++ < 2000) e.frame(kTick);
    ASSERT_GT(player->transform().position().x, x + 100);
    EXPECT_TRUE(piece.findChild("Bridge")->activeSelf());
    EXPECT_FALSE(piece.findChild("Dust")->activeSelf());
}

// "G" shows that the comparison with "g" heeds case; the others are tags that have nothing to do
// with the bridge.
INSTANTIATE_TEST_SUITE_P(OtherTags, BridgeProbeTags,
                         ::testing::Values("G", "launcher", "Launcher", "Untagged"));

TEST_F(SetPiecesInGameTest, ThePatchesCarryingSetPiecesAreInTheRandomizersPool) {
    auto* randomizer = player->getComponent<lanechase::PatchesRandomizerCS>();
    ASSERT_NE(randomizer, nullptr);
    for (const char* name : {"PatchBridge", "PatchHurdle"}) {
        const engine::GameObject* tmpl = e.templates().get(name);
        ASSERT_NE(tmpl, nullptr) << name;
        // The pool is searched by address, so it must hold the library's own template object; an
        // equal copy would not be found.
        EXPECT_NE(std::ranges::find(randomizer->patchesTemplates, tmpl), randomizer->patchesTemplates.end())
            << name;
    }
}

// Looks up the pieces of the run-up by their paths under the Launcher object. It does not call
// launch, so the rider is still waiting before the run-up when a test begins.
struct RunUpTest : SetPiecesInGameTest {
    lanechase::Launcher* launcher = nullptr;
    engine::Animator* door = nullptr;
    engine::AudioSource* doorSound = nullptr;
    engine::AudioSource* crash = nullptr;
    std::vector<engine::Animator*> pillars;

    void SetUp() override {
        SetPiecesInGameTest::SetUp();
        engine::GameObject* root = e.scene().find("Launcher");
        ASSERT_NE(root, nullptr);
        launcher = root->getComponent<lanechase::Launcher>();
        engine::GameObject* doorPiece = root->findChild("RunUpDoor");
        engine::GameObject* pillarPiece = root->findChild("FallingPillars");
        ASSERT_NE(doorPiece, nullptr);
        ASSERT_NE(pillarPiece, nullptr);
        door = root->findChild("RunUpDoor/Door")->getComponent<engine::Animator>();
        doorSound = doorPiece->getComponent<engine::AudioSource>();
        crash = pillarPiece->getComponent<engine::AudioSource>();
        for (const char* name : {"Pillar_01", "Pillar_02", "Pillar_03"})
            pillars.push_back(pillarPiece->findChild(name)->getComponent<engine::Animator>());
        ASSERT_NE(launcher, nullptr);
        ASSERT_NE(door, nullptr);
        ASSERT_NE(doorSound, nullptr);
        ASSERT_NE(crash, nullptr);
    }
    // True only if all the pillars are in the given state. A pillar without an Animator is stored
    // as null and makes this false, so a missing component shows up as a failed expectation.
    bool pillarsAre(std::string_view state) const {
        for (auto* p : pillars)
            if (!p || !p->currentStateIs(state)) return false;
        return true;
    }
};

TEST_F(RunUpTest, TheRunUpOpensTheDoorAndItsSwingingLeafFellsThePillars) {
    launcher->runnn = true; // as tapping Play does
    int i = 0;
    while (!door->currentStateIs("Dooor") && i++ < 600) e.frame(kTick);
    ASSERT_TRUE(door->currentStateIs("Dooor")) << "the run-up never opened the door";
    EXPECT_TRUE(doorSound->isPlaying());
    // The tolerance comes to 15.8, so the door has to open with the rider between -315.8 and
    // -284.2.
    EXPECT_NEAR(player->transform().position().x, -300, 12 + 2 + 90 * kTick) << "at the door's volume";
    // Checked in the frame the door opens: the pillars wait for the swinging leaf, not for the
    // rider's contact with the door.
    EXPECT_TRUE(pillarsAre("Stand"));
    EXPECT_FALSE(crash->isPlaying());

    const float opened = e.time().time;
    while (!pillarsAre("fall") && e.time().time < opened + 3) e.frame(kTick);
    ASSERT_TRUE(pillarsAre("fall")) << "the leaf never reached the pillars";
    EXPECT_TRUE(crash->isPlaying());
    EXPECT_GT(e.time().time - opened, 0.5f) << "late in the leaf's swing";
    EXPECT_LT(e.time().time - opened, 1.1f);
    // The fall takes time after its state begins, so 1.6 s pass before the tilt about x is read.
    frames(80);
    for (auto* p : pillars) EXPECT_GT(p->gameObject().transform().localEulerAngles().x, 70) << "down";
}

TEST_F(RunUpTest, ARunUpTaggedInAnotherCaseOpensNothing) {
    engine::GameObject* probe = player->findChild("LaunchProbe");
    ASSERT_NE(probe, nullptr);
    probe->setTag("launcher");
    launcher->runnn = true;
    frames(400); // past the door and the launch volume
    // The rider must really have come this far, or the untouched door would prove nothing.
    EXPECT_GT(player->transform().position().x, 59);
    EXPECT_TRUE(door->currentStateIs("Shut"));
    EXPECT_FALSE(doorSound->isPlaying());
    EXPECT_TRUE(pillarsAre("Stand"));
    EXPECT_NE(e.scene().find("Launcher"), nullptr) << "nor does it launch";
}

} // namespace
