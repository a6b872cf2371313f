// The hurdle sounds for exactly as long as the rider's front probe is inside its trigger volume.
#include "game/setpieces/HurdleSound.h"
#include "tests/game/setpieces/SetPieceScene.h"

#include <gtest/gtest.h>

namespace {

using lanechase::HurdleSound;

struct HurdleSoundTest : ::testing::Test {
    setpiecetest::SetPieceScene s;
    engine::GameObject* hurdle = nullptr;
    engine::AudioSource* sound = nullptr;

    void SetUp() override {
        hurdle = &s.object("Hurdle");
        hurdle->transform().setPosition({100, 0, 0});
        setpiecetest::SetPieceScene::volume(*hurdle, {10, 10, 10}); // x from 95 to 105
        sound = &s.sound(*hurdle, true);
        hurdle->addComponent<HurdleSound>().hurdleS = sound;
    }
};

TEST_F(HurdleSoundTest, PlaysFromEnteringToLeavingTheVolume) {
    engine::GameObject& probe = s.probe("PlayerFrontCollider", "Player");
    s.frames(2);
    // The probe (2 wide) passes in steps of 1, never just touching: it overlaps the volume from
    // x 94.5 to x 105.5.
    for (int i = 0; i <= 40; ++i) {
        const float x = 80.5f + static_cast<float>(i);
        s.moveTo(probe, x);
        const bool inside = x > 94 && x < 106;
        EXPECT_EQ(sound->isPlaying(), inside) << "probe at x " << x;
    }
}

TEST_F(HurdleSoundTest, PlaysAgainOnEveryPass) {
    engine::GameObject& probe = s.probe("PlayerFrontCollider");
    for (int pass = 0; pass < 3; ++pass) {
        s.moveTo(probe, 100);
        EXPECT_TRUE(sound->isPlaying()) << "pass " << pass;
        s.moveTo(probe, 200);
        EXPECT_FALSE(sound->isPlaying()) << "pass " << pass;
    }
}

TEST_F(HurdleSoundTest, OtherObjectsNeitherStartNorStopIt) {
    for (const char* name :
         {"playerFrontCollider", "PlayerFrontCollider ", "PlayerSidesCollider", "Player"}) {
        engine::GameObject& other = s.probe(name, "Player");
        s.moveTo(other, 100);
        EXPECT_FALSE(sound->isPlaying()) << name;
        s.moveTo(other, 300);
    }
    // Started by the probe, the sound goes on while something else passes through and leaves.
    engine::GameObject& probe = s.probe("PlayerFrontCollider");
    s.moveTo(probe, 100);
    engine::GameObject& side = s.probe("PlayerSidesCollider");
    s.moveTo(side, 100);
    s.moveTo(side, 300);
    EXPECT_TRUE(sound->isPlaying());
    s.moveTo(probe, 300);
    EXPECT_FALSE(sound->isPlaying());
}

} // namespace
