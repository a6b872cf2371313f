// The pillars fall with a crash when the object named "launcherTrigger" enters the volume; each
// matching contact plays it all again.
#include "game/setpieces/pilarFalling.h"
#include "tests/game/setpieces/SetPieceRigs.h"
#include "tests/game/setpieces/SetPieceScene.h"

#include <gtest/gtest.h>

namespace {

using lanechase::pilarFalling;

// The fixture puts a trigger volume at x = 100 with a crash sound and three pillars whose rigs can
// play "fall". A test moves a named probe in with moveTo, which steps the scene, then reads the
// animators' states and the sound. The piece's list has an extra empty slot, while the fixture's
// own list holds just the real pillars, so the checks can use its entries without testing for
// null.
struct PilarFallingTest : ::testing::Test {
    setpiecetest::SetPieceScene s;
    std::vector<engine::Animator*> pillars;
    engine::AudioSource* crash = nullptr;

    void SetUp() override {
        engine::GameObject& holder = s.object("PillarTrigger");
        holder.transform().setPosition({100, 0, 0});
        setpiecetest::SetPieceScene::volume(holder, {10, 10, 10});
        crash = &s.sound(holder);
        for (const char* name : {"Pillar_01", "Pillar_02", "Pillar_03"})
            pillars.push_back(&setpiecetest::tippingRig(s.object(name), "fall"));
        auto& piece = holder.addComponent<pilarFalling>();
        piece.pilarAnim = pillars;
        piece.pilarAnim.insert(piece.pilarAnim.begin() + 1, nullptr); // an empty slot is skipped
        piece.bridgebreak = crash;
        s.frames(1);
    }
    bool allFalling() const {
        for (auto* p : pillars)
            if (!p->currentStateIs("fall")) return false;
        return true;
    }
};

TEST_F(PilarFallingTest, TheTriggerObjectCrashesThePillarsDown) {
    ASSERT_FALSE(crash->isPlaying());
    engine::GameObject& trigger = s.probe("launcherTrigger", "Launcher");
    s.moveTo(trigger, 100);
    EXPECT_TRUE(crash->isPlaying());
    EXPECT_TRUE(allFalling());
    s.frames(60);
    for (auto* p : pillars) {
        EXPECT_NEAR(p->gameObject().transform().localEulerAngles().z, 90, 0.5f) << p->gameObject().name();
        // The pillars stay in "fall" once they are down and do not return to standing.
        EXPECT_TRUE(p->currentStateIs("fall"));
    }
}

TEST_F(PilarFallingTest, ASecondContactReplaysTheCrashAndTheFall) {
    // This probe is given no tag, unlike the one in the test above: the object's name alone
    // decides.
    engine::GameObject& trigger = s.probe("launcherTrigger");
    s.moveTo(trigger, 100);
    // The probe has to leave the volume, because only a new entry counts as a second contact.
    s.moveTo(trigger, 300);
    s.frames(23); // half a second after the first contact
    ASSERT_GT(pillars[0]->normalizedTime(), 0.4f);
    ASSERT_GT(crash->time(), 0.4f);
    s.moveTo(trigger, 100);
    // The pillars are already in "fall", so the state's name could not show a replay. Only the
    // time going back to the start does, and the same holds for the sound, which may still be
    // playing from the first contact.
    for (auto* p : pillars) EXPECT_LT(p->normalizedTime(), 0.05f) << p->gameObject().name();
    EXPECT_LT(crash->time(), 0.05f);
    EXPECT_TRUE(crash->isPlaying());
}

TEST_F(PilarFallingTest, OtherNamesDoNothing) {
    // Names differing in case or by a suffix do not match, and the tag "Launcher" on each probe
    // does not help them.
    for (const char* name : {"LauncherTrigger", "launchertrigger", "launcherTrigger_01", "Launcher"}) {
        engine::GameObject& other = s.probe(name, "Launcher");
        s.moveTo(other, 100);
        EXPECT_FALSE(crash->isPlaying()) << name;
        for (auto* p : pillars) EXPECT_TRUE(p->currentStateIs("Stand")) << name;
        // Moved out again, so that the next name is tried in an empty volume.
        s.moveTo(other, 300);
    }
}

} // namespace
