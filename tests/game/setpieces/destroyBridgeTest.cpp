// The bridge collapses into a dust cloud when something tagged "g" enters its trigger volume, and
// the dust goes 3 s after each collapse.
#include "game/setpieces/destroyBridge.h"
#include "tests/game/setpieces/SetPieceScene.h"

#include <gtest/gtest.h>

namespace {

using lanechase::destroyBridge;

// The tests move probes in and out of one trigger volume at x = 100 and watch the bridge, the dust
// and the number of running routines. The fixture wires the piece to two separate objects and
// hides the dust first, as a collapse is what shows it. moveTo runs a frame itself, so a contact
// has taken effect when it returns, and a probe has to leave before it can enter again.
struct DestroyBridgeTest : ::testing::Test {
    setpiecetest::SetPieceScene s;
    engine::GameObject* bridge = nullptr;
    engine::GameObject* dust = nullptr;
    destroyBridge* piece = nullptr;

    void SetUp() override {
        engine::GameObject& holder = s.object("BridgeTrigger");
        holder.transform().setPosition({100, 0, 0});
        setpiecetest::SetPieceScene::volume(holder, {10, 10, 10});
        bridge = &s.object("Bridge");
        dust = &s.object("Dust");
        dust->setActive(false);
        piece = &holder.addComponent<destroyBridge>();
        piece->bridge = bridge;
        piece->dust = dust;
    }
    float now() const { return s.e.time().time; }
};

TEST_F(DestroyBridgeTest, AGContactSwapsTheBridgeForDustThatGoesAfterThreeSeconds) {
    engine::GameObject& rider = s.probe("Rider", "g");
    // Frames with the probe still outside show that its mere presence in the scene does not bring
    // the bridge down.
    s.frames(5);
    EXPECT_TRUE(bridge->activeSelf());
    EXPECT_FALSE(dust->activeSelf());

    s.moveTo(rider, 100);
    const float collapsed = now();
    EXPECT_FALSE(bridge->activeSelf());
    EXPECT_TRUE(dust->activeSelf());
    s.moveTo(rider, 300); // leaving changes nothing

    while (dust->activeSelf() && now() < collapsed + 10) s.frames(1);
    EXPECT_NEAR(now() - collapsed, 3.0f, 0.03f);
    EXPECT_FALSE(bridge->activeSelf()) << "the bridge stays down";
}

TEST_F(DestroyBridgeTest, ContactsTaggedOtherwiseChangeNothing) {
    for (const char* tag : {"G", "Untagged", "Player", "floor", "launcher"}) {
        engine::GameObject& other = s.probe("Rider", tag);
        s.moveTo(other, 100);
        s.frames(5);
        EXPECT_TRUE(bridge->activeSelf()) << tag;
        EXPECT_FALSE(dust->activeSelf()) << tag;
        // No routine may be waiting either, since one would change the dust only later, after
        // these checks.
        EXPECT_EQ(piece->runningRoutines(), 0) << tag;
        s.moveTo(other, 300);
    }
}

TEST_F(DestroyBridgeTest, ASecondCollapseStartsItsOwnRoutineAndTheFirstStillHidesTheDust) {
    engine::GameObject& rider = s.probe("Rider", "g");
    s.moveTo(rider, 100);
    const float first = now();
    s.moveTo(rider, 300);
    s.frames(50); // a second later
    s.moveTo(rider, 100);
    EXPECT_TRUE(dust->activeSelf());
    // Each contact has its own timer; the second neither replaces nor extends the first.
    EXPECT_EQ(piece->runningRoutines(), 2);

    while (dust->activeSelf() && now() < first + 10) s.frames(1);
    EXPECT_NEAR(now() - first, 3.0f, 0.03f) << "the first routine hides the dust";
    EXPECT_EQ(piece->runningRoutines(), 1);

    // Shown again before the second routine is due, the dust is hidden by that one.
    dust->setActive(true);
    while (piece->runningRoutines() > 0 && now() < first + 10) s.frames(1);
    EXPECT_FALSE(dust->activeSelf());
    // The second contact comes 52 frames after the first: one to leave, 50 of waiting and one to
    // return. That is 1.04 s, so its routine ends at 1.04 + 3 = 4.04 s.
    EXPECT_NEAR(now() - first, 4.0f + 2 * setpiecetest::kTick, 0.05f);
}

} // namespace
