/*
 * Checks what the power-up controller does over time: collecting starts a timed effect, and its
 * end must undo what the start changed. The tests call the controller directly instead of catching
 * pickups, then step the scene past the moment of interest. They read the results from the
 * controller's own fields and from the HUD meter, the probe colliders and the floors. The duration
 * and start time arrays are indexed by the power-up's number, and only game time outside a pause
 * counts.
 */
#include "tests/game/pickups/PickupScene.h"

#include <gtest/gtest.h>

namespace {

using pickups_test::kMeterAuthoredY;
using pickups_test::PickupScene;
using pickups_test::PowerUps;

// Collecting and deactivating take a plain number, while the queries and upgrades take the enum,
// so both forms appear in the tests.
constexpr int kMagnetism = static_cast<int>(PowerUps::Magnetism);
constexpr int kGhost = static_cast<int>(PowerUps::Ghost);
constexpr int kCurrency = static_cast<int>(PowerUps::Currency);

struct PowerupsTest : ::testing::Test {
    PickupScene s;
    void SetUp() override {
        s.load();
        s.play();
    }
};

TEST_F(PowerupsTest, StartsIdleWithTheMeterDroppedAndTenSecondDurations) {
    auto& p = s.powerups();
    EXPECT_EQ(s.exceptions("PowerupsMainControllerCS"), 0);
    EXPECT_EQ(p.iPowerupCount, 2);
    EXPECT_FALSE(p.isPowerupActive());
    EXPECT_FLOAT_EQ(p.getMagnetismRadius(), 200);
    EXPECT_FLOAT_EQ(p.fPowerupTotalDuration[0], 10);
    EXPECT_FLOAT_EQ(p.fPowerupTotalDuration[1], 10);
    EXPECT_EQ(p.tPlayer, &s.player().transform());
    // The meter starts hidden by being moved 100 units down from its authored height, with x left
    // as it was.
    EXPECT_NEAR(s.meter().localPosition().y, kMeterAuthoredY - 100, 1e-3);
    EXPECT_FLOAT_EQ(s.meter().localPosition().x, 3);
    EXPECT_NE(p.hSoundManagerCS, nullptr);
    EXPECT_NE(p.hPlayerFrontColliderScriptCS, nullptr);
    EXPECT_NE(p.hPlayerSidesColliderScriptCS, nullptr);
}

// Written without the fixture, which would load the full scene first. Here there is no sound, HUD,
// probe or floor, so the ghost has to start and end with nothing to switch.
TEST(PowerupsSetUpTest, WorksWithoutTheOptionalSceneObjects) {
    PickupScene s;
    s.e.setSceneLoader([](engine::Engine& eng) {
        auto& player = eng.scene().createObject("Player");
        player.addComponent<lanechase::InGameScriptCS>();
        player.addComponent<lanechase::PowerupsMainControllerCS>();
        eng.scene().createObject("MenuGroup").addComponent<lanechase::MenuScriptCS>();
    });
    s.e.loadFirstScene();
    s.e.frame(pickups_test::kFrame);
    EXPECT_EQ(s.powerups().hSoundManagerCS, nullptr);
    EXPECT_EQ(s.powerups().tHUDPUMeter, nullptr);
    s.powerups().collectedPowerup(kGhost);
    s.powerups().collectedPowerup(kCurrency);
    s.run().bGamePaused = false;
    // One second more than the standard duration, so the end of the effect also runs without those
    // objects.
    s.step(11);
    EXPECT_FALSE(s.powerups().isPowerupActive());
    EXPECT_EQ(s.powerups().getCurrencyUnits(), 1);
}

TEST_F(PowerupsTest, CoinsAreCountedAndStoredUnderCoins) {
    // The stored 77 is replaced by this scene's own count and not added to it, so three coins
    // leave 3.
    s.e.store().setInt("coins", 77);
    for (int i = 0; i < 3; ++i) s.powerups().collectedPowerup(kCurrency);
    EXPECT_EQ(s.powerups().getCurrencyUnits(), 3);
    EXPECT_EQ(s.e.store().getInt("coins", -1), 3);
    EXPECT_FALSE(s.powerups().isPowerupActive()) << "a coin starts no timed effect";
    // Spending is not stopped at zero: 3 coins less 5 gives -2, which is both returned and kept.
    EXPECT_EQ(s.powerups().decreaseCurrenceyUnits(5), -2);
    EXPECT_EQ(s.powerups().getCurrencyUnits(), -2);
}

// The duration expected is 10 s plus 3 s for each upgrade, so two upgrades give 16.
struct UpgradeCase {
    PowerUps kind;
    int upgrades;
    float seconds;
};

struct UpgradeTest : PowerupsTest, ::testing::WithParamInterface<UpgradeCase> {};

TEST_P(UpgradeTest, EachUpgradeLengthensTheDurationByThreeSeconds) {
    const auto [kind, upgrades, seconds] = GetParam();
    for (int i = 0; i < upgrades; ++i) s.powerups().upgradePowerup(kind);
    const int index = static_cast<int>(kind);
    EXPECT_FLOAT_EQ(s.powerups().fPowerupTotalDuration[static_cast<std::size_t>(index)], seconds);
    s.powerups().collectedPowerup(index);
    // Checks 0.2 s before the end and again 0.2 s after it, which leaves room for the end to fall
    // on a whole frame.
    s.step(seconds - 0.2f);
    EXPECT_TRUE(s.powerups().isPowerupActive(kind));
    s.step(0.4f);
    EXPECT_FALSE(s.powerups().isPowerupActive(kind));
}

INSTANTIATE_TEST_SUITE_P(Durations, UpgradeTest,
                         ::testing::Values(UpgradeCase{PowerUps::Magnetism, 0, 10},
                                           UpgradeCase{PowerUps::Magnetism, 1, 13},
                                           UpgradeCase{PowerUps::Magnetism, 2, 16},
                                           UpgradeCase{PowerUps::Ghost, 1, 13}));

TEST_F(PowerupsTest, UpgradesLastOnlyUntilTheSceneIsReloaded) {
    s.powerups().upgradePowerup(PowerUps::Magnetism);
    // A coin has no duration, so upgrading it must leave both timed entries alone.
    s.powerups().upgradePowerup(PowerUps::Currency);
    EXPECT_FLOAT_EQ(s.powerups().fPowerupTotalDuration[0], 13);
    EXPECT_FLOAT_EQ(s.powerups().fPowerupTotalDuration[1], 10);
    s.e.app().loadScene(0);
    s.e.frame(pickups_test::kFrame);
    // Frames are run after the request so that the reload is done before the check. The accessor
    // then looks the controller up again and reads the one in the new scene.
    s.e.frame(pickups_test::kFrame);
    EXPECT_FLOAT_EQ(s.powerups().fPowerupTotalDuration[0], 10);
}

TEST_F(PowerupsTest, PausedTimeDoesNotCount) {
    s.powerups().collectedPowerup(kMagnetism);
    const float started = s.powerups().fPowerupStartTime[0];
    s.step(6);
    s.run().bGamePaused = true;
    s.step(5);
    EXPECT_TRUE(s.powerups().isPowerupActive(PowerUps::Magnetism));
    // A pause is made up for by moving the start time forward by its length. After 6 s of play and
    // 5 s of pause the start has moved by 5, so 4 s are still left.
    EXPECT_NEAR(s.powerups().fPowerupStartTime[0] - started, 5, 0.05);
    s.run().bGamePaused = false;
    s.step(3.8f);
    EXPECT_TRUE(s.powerups().isPowerupActive(PowerUps::Magnetism)) << "4 seconds were left";
    s.step(0.4f);
    EXPECT_FALSE(s.powerups().isPowerupActive(PowerUps::Magnetism));
}

TEST_F(PowerupsTest, CollectingARunningPowerupRestartsItsTime) {
    s.powerups().collectedPowerup(kMagnetism);
    s.step(9);
    s.powerups().collectedPowerup(kMagnetism);
    EXPECT_FLOAT_EQ(s.powerups().fPowerupStartTime[0], s.now());
    // This is 18.5 s after the first catch but only 9.5 s after the second, so the effect is still
    // running only if the second catch reset the clock.
    s.step(9.5f);
    EXPECT_TRUE(s.powerups().isPowerupActive(PowerUps::Magnetism));
    s.step(0.7f);
    EXPECT_FALSE(s.powerups().isPowerupActive(PowerUps::Magnetism));
}

TEST_F(PowerupsTest, MagnetismWidensTheCatchValueWhileItRuns) {
    s.powerups().collectedPowerup(kMagnetism);
    // This value is far larger than the distance it allows: coins are caught up to about 50 units
    // away, whose square is 2500.
    EXPECT_FLOAT_EQ(s.powerups().getMagnetismRadius(), 2500);
    s.step(10.2f);
    EXPECT_FLOAT_EQ(s.powerups().getMagnetismRadius(), 200);
}

TEST_F(PowerupsTest, DeactivateAllEndsOnlyMagnetism) {
    s.powerups().collectedPowerup(kMagnetism);
    s.powerups().collectedPowerup(kGhost);
    // The name promises more than the call does: the ghost keeps running, with the probes still
    // off.
    s.powerups().deactivateAllPowerups();
    EXPECT_FALSE(s.powerups().isPowerupActive(PowerUps::Magnetism));
    EXPECT_FLOAT_EQ(s.powerups().getMagnetismRadius(), 200);
    EXPECT_TRUE(s.powerups().isPowerupActive(PowerUps::Ghost));
    EXPECT_TRUE(s.powerups().isPowerupActive());
    EXPECT_FALSE(s.probeCollider("PlayerFrontCollider").enabled()) << "Ghost keeps the probes off";
}

TEST_F(PowerupsTest, TheMeterShowsTheRemainingFractionAndHidesWhenOneEnds) {
    s.powerups().collectedPowerup(kMagnetism);
    EXPECT_NEAR(s.meter().localPosition().y, kMeterAuthoredY, 1e-3);
    EXPECT_FLOAT_EQ(s.meter().localPosition().z, 4);
    s.step(2.5f);
    // 2.5 s of 10 have passed, so three quarters remain. Only the bar's x scale follows this,
    // while y and z keep their authored values.
    EXPECT_NEAR(s.powerups().iBarLength, 0.75f, 0.01f);
    EXPECT_NEAR(s.bar().localScale().x, 0.75f, 0.01f);
    EXPECT_FLOAT_EQ(s.bar().localScale().y, 0.5f);
    EXPECT_FLOAT_EQ(s.bar().localScale().z, 2);
    s.powerups().collectedPowerup(kGhost);
    s.step(1);
    // The magnet would show 0.65 at this point and the ghost shows 0.9, so the value tells which
    // of the two was written last.
    EXPECT_NEAR(s.powerups().iBarLength, 0.9f, 0.01f) << "the later power-up is drawn last";
    // Brings the magnet to 10.5 s and the ghost to 8 s, so exactly one of them has ended.
    s.step(7);
    EXPECT_FALSE(s.powerups().isPowerupActive(PowerUps::Magnetism));
    EXPECT_TRUE(s.powerups().isPowerupActive(PowerUps::Ghost));
    EXPECT_FLOAT_EQ(s.meter().localPosition().y, 1000) << "hidden although Ghost still runs";
}

TEST_F(PowerupsTest, GhostSwitchesTheProbesOffAndEveryFloorOnThenAllOfThemOff) {
    ASSERT_EQ(s.floors().size(), 3u);
    s.powerups().collectedPowerup(kGhost);
    EXPECT_FALSE(s.probeCollider("PlayerFrontCollider").enabled());
    EXPECT_FALSE(s.probeCollider("PlayerSidesCollider").enabled());
    EXPECT_EQ(s.floorsOn(), 3);
    // The controller keeps a list of the floors it switched on and works from it when the ghost
    // ends. The list must be empty afterwards, or the next ghost would start with old entries.
    EXPECT_EQ(s.powerups().floors.size(), 3u);
    s.step(10.2f);
    EXPECT_FALSE(s.powerups().isPowerupActive(PowerUps::Ghost));
    EXPECT_TRUE(s.probeCollider("PlayerFrontCollider").enabled());
    EXPECT_TRUE(s.probeCollider("PlayerSidesCollider").enabled());
    EXPECT_EQ(s.floorsOn(), 0) << "every floor Ghost switched on is switched off again";
    EXPECT_TRUE(s.powerups().floors.empty());
}

TEST_F(PowerupsTest, GhostEndsSafelyAfterAFloorWasDestroyedWithItsPatch) {
    s.powerups().collectedPowerup(kGhost);
    // The floor goes while it is still in the controller's list, as happens when track is removed
    // during a ghost. The end of the effect must cope with that entry and still switch off the
    // other two.
    s.e.scene().destroy(*s.floors().front());
    s.step(10.2f);
    EXPECT_EQ(s.floors().size(), 2u);
    EXPECT_EQ(s.floorsOn(), 0);
    EXPECT_TRUE(s.probeCollider("PlayerFrontCollider").enabled());
}

TEST_F(PowerupsTest, GhostShowsItsBubbleWhileItRuns) {
    engine::GameObject& bubble = s.player().createChild("Bubble");
    bubble.setActive(false);
    // The scene built for these tests has no bubble, so it is made and wired here. The other ghost
    // tests leave the field unset, which shows that the bubble is optional.
    s.powerups().bubble = &bubble;
    s.powerups().collectedPowerup(kGhost);
    EXPECT_TRUE(bubble.activeSelf());
    s.step(10.2f);
    EXPECT_FALSE(bubble.activeSelf());
}

} // namespace
