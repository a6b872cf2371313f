/*
 * Builds a small scene with an orthographic camera, a button carrying a collider and a receiver
 * that counts calls, then drives it with pointer input and fixed frames. A press or release is
 * queued on the input first and takes effect in the frame that follows, so the tests read the
 * counter only after running a frame. Screen points come from the live camera and button, which
 * keeps the taps tied to the layout set up here.
 */
#include "engine/app/TapControl.h"
#include "engine/app/EngineComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenPoint.h"

#include <gtest/gtest.h>

namespace {

constexpr float kTick = 0.02f;

class Receiver : public engine::Component {
    ENGINE_COMPONENT(Receiver)
public:
    int hits = 0;
    void awake() override {
        // The name registered here must match the string given to the tap control, since the call
        // is made by name.
        defineMethod("Hit", [this] { ++hits; });
    }
};

struct TapScene {
    engine::Engine e;
    engine::Camera* camera = nullptr;
    engine::GameObject* button = nullptr;
    engine::TapControl* tap = nullptr;
    Receiver* receiver = nullptr;

    TapScene() {
        e.log().setSink(nullptr);
        engine::registerEngineComponents(e.registry());
        engine::Scene& s = e.scene();
        engine::GameObject& eye = s.createObject("MenuCamera");
        eye.transform().setPosition({0, 0, -10});
        camera = &eye.addComponent<engine::Camera>();
        camera->projection = engine::CameraProjection::Orthographic;
        camera->orthographicSize = 5;
        // Only bit 15 is set, so this camera draws the button's layer 15 and nothing on other
        // layers.
        camera->cullingMask = 1 << 15;
        receiver = &s.createObject("Player").addComponent<Receiver>();
        button = &s.createObject("PayButton");
        button->setLayer(15);
        button->transform().setPosition({2, 1, 0});
        button->addComponent<engine::BoxCollider>().size = {1, 1, 1};
        tap = &button->addComponent<engine::TapControl>();
        tap->target = &receiver->gameObject();
        tap->method = "Hit";
        e.frame(kTick); // the collider joins the world at the first physics tick
    }
    void tapAt(glm::vec2 p) {
        e.input().pointerDown(p);
        e.frame(kTick);
        e.frame(kTick);
        e.input().pointerUp(p);
        e.frame(kTick);
    }
    // The result is dereferenced without a check, so call this only while the button has a screen
    // point.
    glm::vec2 onButton() { return *engine::screenPointOf(e, *button); }
};

TEST(TapControlTest, AReleaseOverTheColliderCallsTheTargetOnce) {
    TapScene t;
    const glm::vec2 p = t.onButton();
    // An orthographic size of 5 shows 10 units of height, and at 192 pixels a unit that is 1920
    // pixels. The button at x = 2 therefore lies 384 pixels right of the centre at 540, at 924.
    EXPECT_NEAR(p.x, 540 + 2 * 192, 1);
    t.e.input().pointerDown(p);
    t.e.frame(kTick);
    t.e.frame(kTick);
    EXPECT_EQ(t.receiver->hits, 0) << "a press alone does nothing";
    t.e.input().pointerUp(p);
    t.e.frame(kTick);
    EXPECT_EQ(t.receiver->hits, 1);
    // One more frame without input shows that a single release is not counted again.
    t.e.frame(kTick);
    EXPECT_EQ(t.receiver->hits, 1);
    EXPECT_EQ(t.tap->presses(), 1);
}

TEST(TapControlTest, ReleasesElsewhereOrUnseenPressNothing) {
    TapScene t;
    // The collider is 1 unit wide, so it reaches 96 pixels from its centre and 150 pixels is a
    // clear miss.
    t.tapAt(t.onButton() + glm::vec2(150, 0)); // beside the button
    EXPECT_EQ(t.receiver->hits, 0);

    // The point is taken while the camera still draws the button, so both cases below tap the same
    // spot.
    const glm::vec2 p = t.onButton();
    t.camera->cullingMask = 1; // no camera draws the button's layer
    t.tapAt(p);
    EXPECT_EQ(t.receiver->hits, 0);

    // With every layer drawn again, the disabled collider is the only thing left to stop the
    // press.
    t.camera->cullingMask = -1;
    t.button->getComponent<engine::BoxCollider>()->setEnabled(false);
    t.tapAt(p);
    EXPECT_EQ(t.receiver->hits, 0) << "no collider, no button";
}

TEST(TapControlTest, WithoutATargetItCallsItsOwnObjectAndAChildColliderCounts) {
    TapScene t;
    auto& own = t.button->addComponent<Receiver>();
    t.tap->target = nullptr;
    // The button's own collider is switched off so that only the child's can catch the tap.
    t.button->getComponent<engine::BoxCollider>()->setEnabled(false);
    engine::GameObject& face = t.button->createChild("Face");
    face.setLayer(15);
    face.addComponent<engine::BoxCollider>().size = {1, 1, 1};
    // The child's new collider needs a physics tick before it can be hit.
    t.e.frame(kTick);
    t.tapAt(t.onButton());
    EXPECT_EQ(own.hits, 1);
    EXPECT_EQ(t.receiver->hits, 0);
}

} // namespace
