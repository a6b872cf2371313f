/*
 * Follows a single pickup from waiting, through being caught, to its flight to the rider and its
 * disappearance. Each test places pickups at an offset from the rider, steps the time and reads
 * PUState, where 0 is waiting and 1 is collected. The power-up controller is checked alongside,
 * since catching a pickup starts an effect or adds a coin there. Coins vanish by switching off
 * their renderers, while power-ups deactivate their whole object.
 */
#include "tests/game/pickups/PickupScene.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace {

using pickups_test::PickupScene;
using pickups_test::PowerUps;

struct PickupTest : ::testing::Test {
    PickupScene s;
    void SetUp() override {
        s.load();
        s.play();
        // Set after loading, because the rider does not exist before that. Being away from the
        // origin, he also exposes a position that was taken as absolute instead of relative to
        // him.
        s.player().transform().setPosition({100, 0, 0});
    }
    glm::vec3 rider() { return s.player().transform().position(); }
    // Works only for a child that exists and has a renderer: Gold-Bar and Shadow on a coin, Center
    // on a magnet.
    bool shown(lanechase::PowerupScriptCS& p, const char* child) {
        return p.gameObject().findChild(child)->getComponent<engine::MeshRenderer>()->enabled();
    }
};

struct CatchCase {
    const char* name;
    PowerUps kind;
    float side; // units beside the rider
    bool magnet;
    bool collected;
};

struct CatchTest : PickupTest, ::testing::WithParamInterface<CatchCase> {};

TEST_P(CatchTest, CollectsWithinTheCatchDistance) {
    const CatchCase c = GetParam();
    // The magnet must already be running when the pickup appears, since the three frames that
    // follow decide whether it is caught.
    if (c.magnet) s.powerups().collectedPowerup(static_cast<int>(PowerUps::Magnetism));
    auto& p = s.pickup(c.kind, rider() + glm::vec3{0, 0, c.side});
    s.step(0.05f);
    EXPECT_EQ(p.PUState, c.collected ? 1 : 0);
    if (c.kind == PowerUps::Currency) {
        EXPECT_EQ(s.powerups().getCurrencyUnits(), c.collected ? 1 : 0);
    }
}

// The limits fit the controller's catch values of 200 and 2500 when these are compared with
// squared distances. 14 squared is 196 and is caught, while 15 squared is 225 and is not. Under
// the magnet 49 squared is 2401 and passes, while 51 squared is 2601 and fails. The last case
// shows that a ghost gains nothing from the magnet.
INSTANTIATE_TEST_SUITE_P(Distances, CatchTest,
                         ::testing::Values(CatchCase{"Coin14", PowerUps::Currency, 14, false, true},
                                           CatchCase{"Coin15", PowerUps::Currency, 15, false, false},
                                           CatchCase{"Coin15Magnet", PowerUps::Currency, 15, true, true},
                                           CatchCase{"Coin49Magnet", PowerUps::Currency, 49, true, true},
                                           CatchCase{"Coin51Magnet", PowerUps::Currency, 51, true, false},
                                           CatchCase{"Ghost14", PowerUps::Ghost, 14, false, true},
                                           CatchCase{"Ghost15Magnet", PowerUps::Ghost, 15, true, false}),
                         [](const ::testing::TestParamInfo<CatchCase>& info) {
                             // The framework needs names that are unique and made of letters,
                             // digits or underscores, so a new case must keep to that.
                             return std::string(info.param.name);
                         });

TEST_F(PickupTest, ACoinFliesToTheRiderAndIsCollected) {
    s.e.store().setInt("coins", 0);
    auto& coin = s.pickup(PowerUps::Currency, rider() + glm::vec3{60, 0, 0});
    s.step(0.1f);
    EXPECT_EQ(coin.PUState, 0);
    // The rider runs two units a frame from 60 units away, so he needs about 23 frames to come
    // within reach. The limit of 60 ends the loop if the coin is never caught, and the assertion
    // below then reports it.
    for (int i = 0; i < 60 && coin.PUState == 0; ++i) {
        s.player().transform().setPosition(rider() + glm::vec3{2, 0, 0});
        s.e.frame(pickups_test::kFrame);
    }
    ASSERT_EQ(coin.PUState, 1);
    EXPECT_EQ(s.powerups().getCurrencyUnits(), 1);
    EXPECT_EQ(s.e.store().getInt("coins", 0), 1);
    const float before = glm::distance(coin.transform().position(), rider());
    s.step(0.1f);
    EXPECT_LT(glm::distance(coin.transform().position(), rider()), before);
    // The coin shrinks as it flies: after 0.1 s it is tiny but still drawn, and only after the
    // next 0.2 s is it hidden.
    EXPECT_LT(coin.transform().localScale().x, 0.05f);
    EXPECT_TRUE(shown(coin, "Gold-Bar"));
    s.step(0.2f);
    EXPECT_LT(glm::distance(coin.transform().position(), rider()), 0.01f);
    EXPECT_FALSE(shown(coin, "Gold-Bar"));
    EXPECT_FALSE(shown(coin, "Shadow"));
    EXPECT_TRUE(coin.gameObject().activeSelf()) << "a hidden coin keeps its object active";
    // The coin lies at the rider with its object still active, so only its state keeps it from
    // being counted again on each frame.
    EXPECT_EQ(s.powerups().getCurrencyUnits(), 1) << "collected once";
}

TEST_F(PickupTest, UnderTheMagnetACoinFliesAboveTheRiderFromFiftyUnits) {
    s.powerups().collectedPowerup(static_cast<int>(PowerUps::Magnetism));
    auto& coin = s.pickup(PowerUps::Currency, rider() + glm::vec3{0, 0, 45});
    s.step(0.05f);
    ASSERT_EQ(coin.PUState, 1);
    s.step(0.5f);
    // Under the magnet the aim is a point beside and above the rider, not the rider himself. The
    // coin also keeps about a tenth of its size there, where the plain flight shrinks it further.
    const glm::vec3 target = rider() + glm::vec3{2, 5, 0};
    EXPECT_EQ(coin.v3CurrencyLerpPosition, target);
    EXPECT_LT(glm::distance(coin.transform().position(), target), 1.0f);
    EXPECT_NEAR(coin.transform().localScale().x, 0.1f, 0.05f);
    EXPECT_FALSE(shown(coin, "Gold-Bar"));
}

TEST_F(PickupTest, ACollectedPowerupStartsItsEffectAndIsDeactivated) {
    auto& ghost = s.pickup(PowerUps::Ghost, rider() + glm::vec3{5, 0, 0});
    s.step(0.05f);
    EXPECT_TRUE(s.powerups().isPowerupActive(PowerUps::Ghost));
    // The effect begins at the catch, but the object stays active for the flight and is switched
    // off within the next quarter of a second.
    EXPECT_TRUE(ghost.gameObject().activeSelf());
    s.step(0.25f);
    EXPECT_FALSE(ghost.gameObject().activeSelf());
}

TEST_F(PickupTest, AGhostCollectedUnderTheMagnetFollowsUntilTheMagnetEnds) {
    s.powerups().collectedPowerup(static_cast<int>(PowerUps::Magnetism));
    // Uses up half of the magnet's 10 s. With the 1 s and 4.2 s steps below the total is 10.2 s,
    // just past its end, and that is when the ghost's object must go.
    s.step(5);
    auto& ghost = s.pickup(PowerUps::Ghost, rider() + glm::vec3{5, 0, 0});
    s.step(1);
    ASSERT_EQ(ghost.PUState, 1);
    EXPECT_TRUE(ghost.gameObject().activeSelf());
    EXPECT_LT(glm::distance(ghost.transform().position(), rider() + glm::vec3{2, 5, 0}), 0.5f);
    s.step(4.2f);
    EXPECT_FALSE(s.powerups().isPowerupActive(PowerUps::Magnetism));
    EXPECT_FALSE(ghost.gameObject().activeSelf());
}

TEST_F(PickupTest, PowerupsSpinAndCoinsDoNot) {
    // Both pickups are 150 units ahead, far out of reach, so neither is caught while its rotation
    // is measured.
    auto& magnet = s.pickup(PowerUps::Magnetism, rider() + glm::vec3{150, 0, 0});
    auto& coin = s.pickup(PowerUps::Currency, rider() + glm::vec3{150, 0, 30});
    s.e.frame(pickups_test::kFrame);
    const float y0 = magnet.transform().eulerAngles().y;
    const long long ticks0 = s.e.time().fixedTickCount;
    s.step(0.25f);
    const float ticks = static_cast<float>(s.e.time().fixedTickCount - ticks0);
    // The spin is 160 degrees a second applied in fixed ticks of 0.02 s, or 3.2 degrees a tick.
    // The ticks that really ran are counted, because 0.25 s of frames does not hold a whole number
    // of them.
    EXPECT_NEAR(magnet.transform().eulerAngles().y - y0, 160 * 0.02f * ticks, 0.1f);
    EXPECT_FLOAT_EQ(coin.transform().eulerAngles().y, 0);
}

TEST_F(PickupTest, APassedPickupHidesOnlyOnceItCameNear) {
    const glm::vec3 r0 = rider();
    auto& near = s.pickup(PowerUps::Magnetism, r0 + glm::vec3{150, 0, 0});
    auto& coin = s.pickup(PowerUps::Currency, r0 + glm::vec3{150, 0, 30});
    auto& far = s.pickup(PowerUps::Ghost, r0 + glm::vec3{250, 0, 0});
    // These frames let each pickup note whether the rider has come within 200 units. They must run
    // before he moves away, or the near ones would never be marked.
    s.step(0.05f);
    EXPECT_TRUE(near.bDestroyWhenFarFlag);
    EXPECT_FALSE(far.bDestroyWhenFarFlag);
    s.player().transform().setPosition(r0 - glm::vec3{140, 0, 0});
    s.step(0.05f);
    EXPECT_TRUE(near.gameObject().activeSelf()) << "290 units is not beyond 300";
    // The near pickup is now 310 units away, beyond the limit of 300. The ghost is farther still
    // at 410, but it was never marked and so stays.
    s.player().transform().setPosition(r0 - glm::vec3{160, 0, 0});
    s.step(0.05f);
    EXPECT_FALSE(near.gameObject().activeSelf());
    EXPECT_FALSE(shown(coin, "Gold-Bar"));
    EXPECT_TRUE(coin.gameObject().activeSelf()) << "a hidden coin keeps its object active";
    EXPECT_TRUE(far.gameObject().activeSelf()) << "never came within 200 units";
    // This is how a hidden pickup is put to use again: the object is activated first, then init
    // clears the mark and shows the renderers.
    near.gameObject().setActive(true);
    near.initPowerupScript();
    EXPECT_FALSE(near.bDestroyWhenFarFlag);
    EXPECT_TRUE(shown(near, "Center"));
}

TEST_F(PickupTest, NothingHappensWhilePaused) {
    // Five units is well within reach, so only the pause can keep the pickup from being caught.
    // The last steps confirm this by lifting it.
    auto& magnet = s.pickup(PowerUps::Magnetism, rider() + glm::vec3{5, 0, 0});
    s.run().bGamePaused = true;
    const glm::vec3 at = magnet.transform().position();
    s.step(0.5f);
    EXPECT_EQ(magnet.PUState, 0);
    EXPECT_FALSE(s.powerups().isPowerupActive());
    EXPECT_EQ(magnet.transform().position(), at);
    EXPECT_FLOAT_EQ(magnet.transform().eulerAngles().y, 0);
    s.run().bGamePaused = false;
    s.step(0.05f);
    EXPECT_EQ(magnet.PUState, 1);
}

TEST_F(PickupTest, InitBringsAPickupBackToWaiting) {
    auto& coin = s.pickup(PowerUps::Currency, rider() + glm::vec3{5, 0, 0});
    s.step(0.5f);
    ASSERT_EQ(coin.PUState, 1);
    // By now the coin has been collected, shrunk and hidden. No frame runs after this call, so the
    // checks see exactly what init sets.
    coin.initPowerupScript();
    EXPECT_EQ(coin.PUState, 0);
    EXPECT_FLOAT_EQ(coin.StartTime, 0);
    EXPECT_EQ(coin.transform().localScale(), glm::vec3{1});
    EXPECT_TRUE(shown(coin, "Gold-Bar"));
    EXPECT_TRUE(shown(coin, "Shadow"));
}

} // namespace
