/*
 * Replays scripted taps on named objects and checks that the pointer goes down where the right
 * camera draws them. The fixture has a perspective camera for the world and an orthographic one
 * for layer 8, and a component that records each press. play() parses the script, turns object
 * names into screen points through screenPointOf, and steps the engine so the component sees the
 * input. An object that cannot be tapped makes play() throw.
 */
#include "app/Replay.h"
#include "engine/core/ContentError.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/ScreenPoint.h"
#include "tests/engine/render/RenderTestScene.h"

#include <gtest/gtest.h>

namespace rendertest {
namespace {

// Writes where the pointer went down, as a button handler would read it.
class PressLogger : public engine::Component {
    ENGINE_COMPONENT(PressLogger)
public:
    std::vector<glm::vec2> presses;
    void update() override {
        const engine::Input& input = engine().input();
        // Records the frame in which the pointer goes down, so a tap gives one entry however many
        // frames follow.
        if (!input.pointerPressed()) return;
        presses.push_back(input.pointerPosition());
        debugLog("press " + std::to_string(input.pointerPosition().x) + " " +
                 std::to_string(input.pointerPosition().y));
    }
};

class ReplayTapTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = &t.camera("Main Camera", {0, 5, -10}, {15, 0, 0});
        // The two masks are complements: layer 8 belongs to the HUD camera and all other layers to
        // this one, so each object is drawn by a single camera.
        world->cullingMask = ~(1 << 8);
        hud = &t.camera("HUDCamera", {0, 1000, 0});
        hud->cullingMask = 1 << 8;
        hud->depth = 1;
        hud->projection = engine::CameraProjection::Orthographic;
        hud->orthographicSize = 10;
        hud->clearFlags = engine::CameraClearFlags::Depth;
        // The same place, once in the world and once in front of the HUD camera.
        t.box("Crate", {3, 1, 8});
        engine::GameObject& group = t.e.scene().createObject("HUD");
        // The parent makes the object reachable by the path HUD/Pause used in the script.
        t.box("Pause", {4, 1006, 5}, glm::vec3(1), 8).transform().setParent(&group.transform());
        logger = &t.e.scene().createObject("Logger").addComponent<PressLogger>();
    }

    // Runs the replay for a few frames, as the game's loop does.
    void play(const std::string& text) {
        // The player knows no cameras; this callback gives it the screen point for an object.
        lanechase::ReplayPlayer player(
            lanechase::parseReplayText(text, "taps.txt"), "taps.txt",
            [this](engine::GameObject& o) { return engine::screenPointOf(t.e, o); });
        for (long frame = 0; frame < 6; ++frame) {
            // Input is applied before the engine steps, so update() sees the press in the same
            // frame. Six frames, 0 to 5, cover the script's latest tap at frame 3.
            player.apply(frame, t.e, nullptr);
            t.e.frame(1.0f / 60);
        }
    }

    RenderTestScene t;
    engine::Camera* world = nullptr;
    engine::Camera* hud = nullptr;
    PressLogger* logger = nullptr;
};

TEST_F(ReplayTapTest, aTapPressesWhereTheCameraOfTheObjectsLayerDrawsIt) {
    t.e.log().setCapture(true);
    play("0 tap Crate\n3 tap HUD/Pause\n");
    ASSERT_EQ(logger->presses.size(), 2u);
    // Both boxes are centred on their positions, so the projected position is also the middle of
    // the box.
    const glm::vec3 crate = world->worldToScreenPoint({3, 1, 8});
    const glm::vec3 pause = hud->worldToScreenPoint({4, 1006, 5});
    EXPECT_NEAR(logger->presses[0].x, crate.x, 1e-3f);
    EXPECT_NEAR(logger->presses[0].y, crate.y, 1e-3f);
    EXPECT_NEAR(logger->presses[1].x, pause.x, 1e-3f);
    EXPECT_NEAR(logger->presses[1].y, pause.y, 1e-3f);
    // Right of the screen's middle, as both stand right of their cameras.
    EXPECT_GT(crate.x, 540);
    EXPECT_GT(pause.x, 540);
    EXPECT_TRUE(t.e.log().contains("press "));
    // A ray from the pressed point finds the object tapped.
    for (std::size_t i = 0; i < 2; ++i) {
        const engine::Camera& camera = i == 0 ? *world : *hud;
        // Going back from pixel to ray must hit the same object, which ties the two projections of
        // each camera together.
        const engine::Ray ray = camera.screenPointToRay(logger->presses[i]);
        engine::RaycastHit hit;
        ASSERT_TRUE(t.e.physics().raycast(ray.origin, ray.direction, hit));
        EXPECT_EQ(hit.gameObject()->name(), i == 0 ? "Crate" : "Pause");
    }
}

TEST_F(ReplayTapTest, anObjectNoCameraSeesIsAnErrorNamingIt) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
    };
    const std::vector<Case> cases = {
        {"its layer is drawn by no camera", [this] { world->cullingMask = 0; }},
        {"it is behind the camera",
         [this] {
             world->transform().setEulerAngles({0, 180, 0});
         }},
        {"it is off the screen",
         [this] {
             t.e.scene().find("Crate")->transform().setPosition({60, 1, 8});
         }},
        {"it is beyond the far clip", [this] { world->farClip = 10; }},
        {"it is inactive", [this] { t.e.scene().find("Crate")->setActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one scene, so everything an earlier case may have changed is put back
        // before the next is arranged.
        t.e.scene().find("Crate")->transform().setPosition({3, 1, 8});
        t.e.scene().find("Crate")->setActive(true);
        world->cullingMask = ~(1 << 8);
        // Far enough for the crate, which stands 18 further along z than the camera; the case with
        // a far clip of 10 cuts it off.
        world->farClip = 1000;
        world->transform().setEulerAngles({15, 0, 0});
        c.arrange();
        try {
            play("0 tap Crate\n");
            // Reached only if play() did not throw; the failure is recorded and the remaining
            // cases still run.
            ADD_FAILURE() << "the tap was not refused";
        } catch (const engine::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find("\"Crate\""), std::string::npos) << e.what();
        }
    }
}

TEST_F(ReplayTapTest, anObjectWithoutAMeshIsTappedAtItsPosition) {
    engine::GameObject& marker = t.e.scene().createObject("Marker");
    marker.transform().setPosition({-2, 2, 12});
    const std::optional<glm::vec2> p = engine::screenPointOf(t.e, marker);
    // Fatal, because an empty optional must not be dereferenced below.
    ASSERT_TRUE(p);
    const glm::vec3 expected = world->worldToScreenPoint({-2, 2, 12});
    EXPECT_NEAR(p->x, expected.x, 1e-3f);
    EXPECT_NEAR(p->y, expected.y, 1e-3f);
    EXPECT_LT(p->x, 540);
}

} // namespace
} // namespace rendertest
