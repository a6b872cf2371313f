// The sound manager: which source each request plays, the two switches, and the footsteps loop.
#include "game/audio/SoundManagerCS.h"
#include "app/GameApp.h"
#include "engine/app/EngineComponents.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/common/GameComponents.h"
#include "game/run/InGameScriptCS.h"
#include "game/runner/ControllerScriptCS.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using lanechase::SoundManagerCS;
using Character = SoundManagerCS::CharacterSounds;
using Powerup = SoundManagerCS::PowerupSounds;
using Menu = SoundManagerCS::MenuSounds;
using Enemy = SoundManagerCS::EnemySounds;

namespace {

// Gives the sound manager a real engine, a rider and one source for each slot, then checks through
// those sources what requests, stops and switches do. The fixture owns the engine and keeps
// pointers to the manager and the rider's two components; a test sets flags on the rider, calls
// the manager, advances frames with ticks() and reads a source's state, pitch or time. One fixture
// leaves the rider on the ground, where the footsteps loop starts by itself, and the one derived
// from it puts the rider in the air. Two tests at the end do without a fixture: one runs a manager
// with empty slots, the other loads the authored game scene.
constexpr float kTick = 0.02f;

// The scene inside the engine holds the components that these pointers refer to, so they are valid
// as long as the fixture lives and need no cleanup of their own. They are null until SetUp has
// run.
struct SoundManagerTest : ::testing::Test {
    engine::Engine e;
    SoundManagerCS* manager = nullptr;
    lanechase::ControllerScriptCS* runner = nullptr;
    lanechase::InGameScriptCS* run = nullptr;

    // Component types are registered before the first object is made, and the clip is added before
    // the sources that name it. No frame runs here, so the slots are already filled at the
    // manager's first update and a test can still choose the rider's state before it.
    void SetUp() override {
        e.log().setSink(nullptr);
        e.log().setCapture(true);
        engine::registerEngineComponents(e.registry());
        lanechase::registerGameComponents(e.registry());
        // A one-second tone, so a one-shot is still playing a few ticks after it starts.
        engine::audio(e).addClip("tone",
                                 engine::AudioClip::fromFloat(std::vector<float>(22050, 0.25f), 1, 22050));

        // The rider's state is set by hand: its own work never runs.
        engine::GameObject& player = e.scene().createObject("Player");
        run = &player.addComponent<lanechase::InGameScriptCS>();
        runner = &player.addComponent<lanechase::ControllerScriptCS>();
        run->setEnabled(false);
        runner->setEnabled(false);
        // Cleared by hand, since the disabled component will not do it. While this flag is set the
        // footsteps stay silent even on the ground, so the tests of the loop depend on it.
        run->bGamePaused = false;

        engine::GameObject& holder = e.scene().createObject("SoundManager");
        manager = &holder.addComponent<SoundManagerCS>();
        // The order inside each list is what the tests rely on: Footsteps is slot 0, JumpLand slot
        // 1 and strafe slot 2, and likewise coin before power-up and squeal before siren. The
        // object names serve just to identify a source in a failure message.
        manager->asCharacterSounds = {source(holder, "Footsteps", true), source(holder, "JumpLand"),
                                      source(holder, "Strafe")};
        manager->asPowerupSounds = {source(holder, "Coin"), source(holder, "Powerup")};
        manager->asMenuSounds = {source(holder, "Tap")};
        manager->asMusic = {source(holder, "Music", true)};
        manager->asEnemySounds = {source(holder, "Squeal"), source(holder, "Siren", true)};
    }

    // Each source sits on its own child object and plays the same clip, so the loop flag is all
    // that separates a lasting sound from a one-shot.
    engine::AudioSource* source(engine::GameObject& holder, const std::string& name, bool loop = false) {
        auto& s = e.scene().createObject(name, &holder).addComponent<engine::AudioSource>();
        s.clip = "tone";
        s.loop = loop;
        return &s;
    }

    // Ten ticks move a playing source on by about 0.2 s, which is past the 0.1 s some tests ask
    // for and well inside the one-second clip.
    void ticks(int n) {
        for (int i = 0; i < n; ++i) e.frame(kTick);
    }

    // Every effect source, in category order.
    std::vector<engine::AudioSource*> effects() const {
        // Music is left out because it plays on through stopAllSounds() and would break the checks
        // that the effects are silent. The list is built from the manager's current slots on each
        // call.
        std::vector<engine::AudioSource*> all;
        for (const auto* row : {&manager->asCharacterSounds, &manager->asPowerupSounds,
                                &manager->asMenuSounds, &manager->asEnemySounds})
            all.insert(all.end(), row->begin(), row->end());
        return all;
    }
};

// The runner is in the air until a test puts it down, so footsteps stay out of the way.
struct SoundRequestTest : SoundManagerTest {
    // The base must run first, as it creates the runner. The flag is set before the first frame so
    // that the footsteps loop finds no ground to start on, and that one frame is enough for the
    // music to begin.
    void SetUp() override {
        SoundManagerTest::SetUp();
        runner->bInAir = true;
        ticks(1);
    }
};

TEST_F(SoundRequestTest, EachRequestPlaysItsOwnSourceOnly) {
    // Lambdas without captures convert to plain function pointers, so each row can call a
    // different overload of playSound() and name the slot it should reach.
    struct Case {
        const char* name;
        void (*request)(SoundManagerCS&);
        engine::AudioSource* (*expected)(SoundManagerCS&);
    };
    const Case cases[] = {
        {"JumpLand", [](SoundManagerCS& m) { m.playSound(Character::JumpLand); },
         [](SoundManagerCS& m) { return m.asCharacterSounds[1]; }},
        {"strafe", [](SoundManagerCS& m) { m.playSound(Character::strafe); },
         [](SoundManagerCS& m) { return m.asCharacterSounds[2]; }},
        {"Footsteps", [](SoundManagerCS& m) { m.playSound(Character::Footsteps); },
         [](SoundManagerCS& m) { return m.asCharacterSounds[0]; }},
        {"CurrencyCollection", [](SoundManagerCS& m) { m.playSound(Powerup::CurrencyCollection); },
         [](SoundManagerCS& m) { return m.asPowerupSounds[0]; }},
        {"PowerupCollection", [](SoundManagerCS& m) { m.playSound(Powerup::PowerupCollection); },
         [](SoundManagerCS& m) { return m.asPowerupSounds[1]; }},
        {"ButtonTap", [](SoundManagerCS& m) { m.playSound(Menu::ButtonTap); },
         [](SoundManagerCS& m) { return m.asMenuSounds[0]; }},
        {"TiresSqueal", [](SoundManagerCS& m) { m.playSound(Enemy::TiresSqueal); },
         [](SoundManagerCS& m) { return m.asEnemySounds[0]; }},
        {"Siren", [](SoundManagerCS& m) { m.playSound(Enemy::Siren); },
         [](SoundManagerCS& m) { return m.asEnemySounds[1]; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the sound of the previous row would still be heard: the clip lasts far
        // longer than the two ticks below, and the siren and footsteps sources loop.
        manager->stopAllSounds();
        c.request(*manager);
        ticks(2);
        // Comparing the two truth values checks both sides at once: the expected source plays and
        // the other seven are silent. The Footsteps row also shows that the loop does not cut off
        // a source requested while the rider is in the air.
        for (engine::AudioSource* s : effects())
            EXPECT_EQ(s->isPlaying(), s == c.expected(*manager)) << s->gameObject().name();
        EXPECT_TRUE(manager->asMusic[0]->isPlaying());
    }
}

TEST_F(SoundRequestTest, IsPlayingAndStopSoundFollowTheSource) {
    manager->playSound(Powerup::CurrencyCollection);
    manager->playSound(Enemy::Siren);
    ticks(1);
    EXPECT_TRUE(manager->isPlaying(Powerup::CurrencyCollection));
    EXPECT_TRUE(manager->isPlaying(Enemy::Siren));
    EXPECT_FALSE(manager->isPlaying(Enemy::TiresSqueal));
    // The answer has to change at once, with no tick between the stop and the checks, and the coin
    // sound started alongside must go on.
    manager->stopSound(Enemy::Siren);
    EXPECT_FALSE(manager->isPlaying(Enemy::Siren));
    EXPECT_FALSE(manager->asEnemySounds[1]->isPlaying());
    EXPECT_TRUE(manager->isPlaying(Powerup::CurrencyCollection));
}

TEST_F(SoundRequestTest, EffectsRestartButEnemySoundsCarryOn) {
    manager->playSound(Character::JumpLand);
    manager->playSound(Enemy::TiresSqueal);
    // Both one-shots are now about 0.2 s into a one-second clip, so neither has ended by itself
    // when it is requested again.
    ticks(10);
    const float jumpAt = manager->asCharacterSounds[1]->time();
    const float squealAt = manager->asEnemySounds[0]->time();
    ASSERT_GT(jumpAt, 0.1f);
    ASSERT_GT(squealAt, 0.1f);
    manager->playSound(Character::JumpLand);
    manager->playSound(Enemy::TiresSqueal);
    // No frame runs after the second requests, so any change in time comes from the request
    // itself. The jump sound has gone back towards its start, while the squeal keeps exactly the
    // position it had.
    EXPECT_LT(manager->asCharacterSounds[1]->time(), jumpAt);
    EXPECT_FLOAT_EQ(manager->asEnemySounds[0]->time(), squealAt);
    EXPECT_TRUE(manager->isPlaying(Enemy::TiresSqueal));
}

TEST_F(SoundRequestTest, SoundSwitchOffSilencesRequestsButNotStops) {
    manager->playSound(Enemy::Siren);
    manager->toggleSoundEnabled(false);
    EXPECT_FALSE(manager->isSoundEnabled());
    EXPECT_TRUE(manager->isPlaying(Enemy::Siren)) << "a sound already playing carries on";
    manager->playSound(Character::JumpLand);
    manager->playSound(Character::strafe);
    manager->playSound(Powerup::CurrencyCollection);
    manager->playSound(Menu::ButtonTap);
    manager->playSound(Enemy::TiresSqueal);
    ticks(1);
    // The siren was started before the switch went off, so it is the one source allowed to play;
    // the five requests made since must have started nothing.
    for (engine::AudioSource* s : effects())
        EXPECT_EQ(s->isPlaying(), s == manager->asEnemySounds[1]) << s->gameObject().name();
    manager->stopSound(Enemy::Siren);
    EXPECT_FALSE(manager->isPlaying(Enemy::Siren));
    manager->toggleSoundEnabled(true);
    manager->playSound(Menu::ButtonTap);
    EXPECT_TRUE(manager->isPlaying(Menu::ButtonTap));
}

TEST_F(SoundRequestTest, MusicPlaysFromCreationAndItsSwitchPausesAndResumes) {
    engine::AudioSource& music = *manager->asMusic[0];
    EXPECT_TRUE(manager->isMusicEnabled());
    EXPECT_TRUE(music.isPlaying());
    ticks(10);
    manager->toggleMusicEnabled(false);
    EXPECT_FALSE(manager->isMusicEnabled());
    EXPECT_TRUE(music.isPaused());
    EXPECT_FALSE(music.isPlaying());
    // A paused source keeps its position. The ten ticks that follow would add about 0.2 s if its
    // clock were still running, and resuming must continue from this same value rather than from
    // zero.
    const float heldAt = music.time();
    EXPECT_GT(heldAt, 0.1f);
    ticks(10);
    EXPECT_FLOAT_EQ(music.time(), heldAt);
    manager->toggleMusicEnabled(true);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_FLOAT_EQ(music.time(), heldAt) << "resumed where it was paused";
}

TEST_F(SoundRequestTest, StopAllSoundsStopsEveryEffectAndLeavesTheMusic) {
    manager->playSound(Character::JumpLand);
    manager->playSound(Character::strafe);
    manager->playSound(Powerup::CurrencyCollection);
    manager->playSound(Powerup::PowerupCollection);
    manager->playSound(Menu::ButtonTap);
    manager->playSound(Enemy::TiresSqueal);
    manager->playSound(Enemy::Siren);
    ticks(1);
    // Seven effects from all four categories are playing here, the siren as a loop. The checks
    // follow without a tick, so the stop has to take effect immediately.
    manager->stopAllSounds();
    for (engine::AudioSource* s : effects()) EXPECT_FALSE(s->isPlaying()) << s->gameObject().name();
    EXPECT_TRUE(manager->asMusic[0]->isPlaying());
}

TEST_F(SoundManagerTest, FootstepsStartOnTheGroundWithPitchFromSpeedAndStopInTheAir) {
    // The pitch is the forward speed divided by 3: a speed of 6 gives 2.0, and 1.5 gives 0.5 one
    // tick later, so a running loop keeps following the speed.
    runner->fCurrentForwardSpeed = 6;
    ticks(3);
    engine::AudioSource& steps = *manager->asCharacterSounds[0];
    EXPECT_TRUE(steps.isPlaying());
    EXPECT_FLOAT_EQ(steps.pitch, 2.0f);
    runner->fCurrentForwardSpeed = 1.5f;
    ticks(1);
    EXPECT_FLOAT_EQ(steps.pitch, 0.5f);

    // bInAir is still false, so this shows that a jump alone counts as leaving the ground. Once
    // the flag clears, the loop starts the steps again without a request from the test.
    runner->bInJump = true;
    ticks(3);
    EXPECT_FALSE(steps.isPlaying());
    runner->bInJump = false;
    ticks(3);
    EXPECT_TRUE(steps.isPlaying());
}

TEST_F(SoundManagerTest, FootstepsPitchFollowsSpeedEvenWhenStill) {
    // There is no lower limit on the pitch: 0 / 3 is passed on as 0.
    runner->fCurrentForwardSpeed = 0;
    ticks(3);
    EXPECT_FLOAT_EQ(manager->asCharacterSounds[0]->pitch, 0.0f);
}

TEST_F(SoundManagerTest, FootstepsLoopRunsSilentlyWithSoundOff) {
    // Switched off before the first frame, so the loop's attempt to start the steps is swallowed.
    // The pitch of 3 / 3 = 1 below shows that the loop runs all the same.
    manager->toggleSoundEnabled(false);
    runner->fCurrentForwardSpeed = 3;
    ticks(3);
    engine::AudioSource& steps = *manager->asCharacterSounds[0];
    EXPECT_FALSE(steps.isPlaying());
    EXPECT_FLOAT_EQ(steps.pitch, 1.0f);
    // Switching sound back on does not start them until the rider leaves the ground and lands.
    manager->toggleSoundEnabled(true);
    ticks(3);
    EXPECT_FALSE(steps.isPlaying());
    runner->bInAir = true;
    ticks(3);
    runner->bInAir = false;
    ticks(3);
    EXPECT_TRUE(steps.isPlaying());
}

TEST_F(SoundManagerTest, StopAllSoundsLetsTheFootstepsStartAgain) {
    runner->fCurrentForwardSpeed = 3;
    ticks(3);
    engine::AudioSource& steps = *manager->asCharacterSounds[0];
    ASSERT_TRUE(steps.isPlaying());
    // This resets the loop along with the source, which is why one tick is enough to hear the
    // steps again. stopSound(), used at the end of the test, silences the source alone.
    manager->stopAllSounds();
    EXPECT_FALSE(steps.isPlaying());
    ticks(1);
    EXPECT_TRUE(steps.isPlaying()) << "the next tick on the ground starts the loop again";
    // A plain stop of the source leaves the loop believing it runs.
    manager->stopSound(Character::Footsteps);
    ticks(3);
    EXPECT_FALSE(steps.isPlaying());
}

TEST_F(SoundManagerTest, PausedGameKeepsFootstepsQuietUntilTheRiderLandsAgain) {
    runner->fCurrentForwardSpeed = 3;
    ticks(3);
    engine::AudioSource& steps = *manager->asCharacterSounds[0];
    ASSERT_TRUE(steps.isPlaying());
    // The pause changes the outcome of the same stopAllSounds() call: back in play, five ticks on
    // the ground do not bring the steps back, and it takes a spell in the air and a landing to
    // restart them.
    run->bGamePaused = true;
    manager->stopAllSounds();
    ticks(5);
    EXPECT_FALSE(steps.isPlaying());
    run->bGamePaused = false;
    ticks(5);
    EXPECT_FALSE(steps.isPlaying()) << "the loop believes it is still running";
    runner->bInAir = true;
    ticks(3);
    runner->bInAir = false;
    ticks(3);
    EXPECT_TRUE(steps.isPlaying());
}

TEST_F(SoundManagerTest, DisabledManagerLeavesTheFootstepsAlone) {
    // A disabled manager gets no updates, so a rider running on the ground goes unnoticed.
    // Enabling it again needs no landing, because the loop had not started yet.
    manager->toggleScriptState(false);
    EXPECT_FALSE(manager->enabled());
    runner->fCurrentForwardSpeed = 3;
    ticks(5);
    EXPECT_FALSE(manager->asCharacterSounds[0]->isPlaying());
    manager->toggleScriptState(true);
    ticks(3);
    EXPECT_TRUE(manager->asCharacterSounds[0]->isPlaying());
}

TEST(SoundManagerEmptyTest, ManagerWithoutSourcesStaysSilentAndWhole) {
    engine::Engine e;
    e.log().setSink(nullptr);
    lanechase::registerGameComponents(e.registry());
    // The slots are empty and the scene has no "Player" either, so requests, stops, switches and
    // the per-frame work must each cope with a missing source and a missing rider.
    auto& m = e.scene().createObject("SoundManager").addComponent<SoundManagerCS>();
    e.frame(kTick);
    m.playSound(Character::JumpLand);
    m.playSound(Enemy::Siren);
    m.stopAllSounds();
    m.toggleMusicEnabled(false);
    m.toggleMusicEnabled(true);
    e.frame(kTick);
    EXPECT_FALSE(m.isPlaying(Enemy::Siren));
    EXPECT_FALSE(m.isPlaying(Character::Footsteps));
}

// The game scene's "SoundManager" as authored: every slot filled with a source of a clip on disk.
TEST(SoundManagerContentTest, GameSceneWiresEverySlotToAClip) {
    engine::Engine e;
    e.log().setSink(nullptr);
    e.log().setCapture(true);
    // The process id in the name keeps test processes running at the same time out of each other's
    // data.
    const fs::path data =
        fs::temp_directory_path() / ("lanechase-sound-content-" + std::to_string(::getpid()));
    lanechase::Options o;
    o.headless = true;
    o.dataDir = data.string();
    const fs::path content = fs::path(LANECHASE_SOURCE_DIR) / "content";
    lanechase::configureEngine(e, o, content);
    e.loadFirstScene();
    e.frame(kTick);
    engine::GameObject* holder = e.scene().find("SoundManager");
    ASSERT_NE(holder, nullptr);
    auto* m = holder->getComponent<SoundManagerCS>();
    ASSERT_NE(m, nullptr);
    // The counts are minimums, one for each kind of sound that can be requested. A row may be
    // longer, and the loop below then checks the extra sources too.
    const std::pair<const std::vector<engine::AudioSource*>*, std::size_t> rows[] = {
        {&m->asCharacterSounds, 3},
        {&m->asPowerupSounds, 2},
        {&m->asMenuSounds, 1},
        {&m->asMusic, 1},
        {&m->asEnemySounds, 2}};
    for (const auto& [row, count] : rows) {
        ASSERT_GE(row->size(), count);
        for (engine::AudioSource* s : *row) {
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->gameObject().parent(), holder) << s->clip;
            EXPECT_TRUE(fs::exists(content / "sounds" / (s->clip + ".wav"))) << s->clip;
        }
    }
    // Footsteps, music and siren last as long as the game wants them, so a source authored without
    // the loop flag would fall silent at the end of its clip.
    for (engine::AudioSource* s : {m->asCharacterSounds[0], m->asMusic[0], m->asEnemySounds[1]})
        EXPECT_TRUE(s->loop) << s->clip;
    EXPECT_TRUE(m->asMusic[0]->isPlaying());
    // The free costume's price of 0 is reported by the shop as it is designed to; nothing else may be.
    for (const auto& line : e.log().captured())
        if (line.find("No cost assigned to the costume shop element") == std::string::npos) {
            EXPECT_EQ(line.find("EXCEPTION"), std::string::npos) << line;
        }
    fs::remove_all(data);
}

} // namespace
