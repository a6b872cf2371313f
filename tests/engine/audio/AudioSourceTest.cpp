/*
 * Plays sources inside a headless engine and checks that they start, end, pause and free their
 * voices in step with game frames. A source names its clip by string; the audio system resolves
 * that name from clips added in code or from files in the content folder. Time moves only through
 * whole frames of one sixtieth of a second, so the half-second clip added in setup lasts 30 frames
 * at normal pitch and time scale. Checks are placed a frame either side of the expected end, which
 * leaves room for rounding.
 */
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneFile.h"
#include "tests/engine/audio/AudioTestHelpers.h"
#include "tests/support/Journal.h"
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace engine {
namespace {

using audio_test::sine;
using audio_test::TempDir;

constexpr float kFrame = 1.0f / 60.0f;

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::quiet(e);
        // Headless mode and the content folder are set before the first call for the audio system
        // below.
        e.app().setHeadless(true);
        e.app().setContentDir(content.path().string());
        audio(e).addClip("half", sine(440.0f, 0.5f));
    }

    // The component is added first and its clip named afterwards, so the source stays silent until
    // a test plays it.
    AudioSource& source(std::string clip, std::string name = "Speaker") {
        GameObject& o = e.scene().createObject(std::move(name));
        auto& s = o.addComponent<AudioSource>();
        s.clip = std::move(clip);
        return s;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) e.frame(kFrame);
    }
    int voicesInUse() { return audio(e).device().voicesInUse(); }

    // Members are destroyed in reverse order, so the engine goes away before its content folder
    // does.
    TempDir content;
    Engine e;
};

TEST_F(AudioSourceTest, aHeadlessEngineGetsOneSilentSystem) {
    AudioSystem& sys = audio(e);
    // Repeated calls must give the same system, or clips added through one call would be unknown
    // to the next.
    EXPECT_EQ(&sys, &audio(e));
    EXPECT_EQ(&sys, e.findSystem<AudioSystem>());
    EXPECT_EQ(sys.mode(), AudioMode::Silent);
    EXPECT_TRUE(e.log().captured().empty());
}

// The frame count is 30 divided by pitch and by time scale, so either one at 2 gives 15 and a
// pitch of 0.5 gives 60.
struct OneShotCase {
    float pitch;
    float timeScale;
    int frames; // 0.5 s of clip at 60 frames a second
};

TEST_F(AudioSourceTest, aOneShotStopsAfterItsLengthOverPitchInGameFrames) {
    for (const OneShotCase c :
         {OneShotCase{1, 1, 30}, OneShotCase{2, 1, 15}, OneShotCase{0.5f, 1, 60}, OneShotCase{1, 2, 15}}) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << " time scale " << c.timeScale);
        e.time().timeScale = c.timeScale;
        AudioSource& s = source("half");
        s.pitch = c.pitch;
        EXPECT_FALSE(s.isPlaying());
        s.play();
        EXPECT_TRUE(s.isPlaying());
        frames(c.frames - 1);
        EXPECT_TRUE(s.isPlaying());
        // Both factors move the position within the clip: 14 frames at pitch 2 read about 0.467
        // seconds.
        EXPECT_NEAR(s.time(), (c.frames - 1) * kFrame * c.pitch * c.timeScale, 1e-4);
        // Two frames take the source from one short of its end to one past it.
        frames(2);
        EXPECT_FALSE(s.isPlaying());
        EXPECT_EQ(s.time(), 0.0f);
        EXPECT_EQ(voicesInUse(), 0);
        e.scene().destroy(s.gameObject());
    }
}

TEST_F(AudioSourceTest, aTimeScaleOfZeroHoldsSoundsStill) {
    AudioSource& s = source("half");
    s.play();
    frames(6);
    e.time().timeScale = 0;
    // A hundred frames would outlast the clip three times over, but the position stays at the 0.1
    // seconds reached before.
    frames(100);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 6 * kFrame, 1e-4);
}

TEST_F(AudioSourceTest, aLoopKeepsPlayingUntilItIsSwitchedOff) {
    AudioSource& s = source("half");
    s.loop = true;
    s.play();
    frames(100); // 1.67 s: three turns and a third
    EXPECT_TRUE(s.isPlaying());
    // Three turns take 1.5 of the 1.667 seconds, so the position is about 0.167.
    EXPECT_NEAR(s.time(), 100 * kFrame - 1.5f, 1e-3);
    // Switched off through the field, it plays to the end of the turn it is in: 20 frames on.
    s.loop = false;
    frames(19);
    EXPECT_TRUE(s.isPlaying());
    frames(2);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, playRestartsFromTheBeginning) {
    AudioSource& s = source("half");
    s.play();
    frames(20);
    EXPECT_NEAR(s.time(), 20 * kFrame, 1e-4);
    s.play();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(s.time(), 0.0f);
    // A restart must give up the old voice, or repeated plays would pile up in the pool.
    EXPECT_EQ(voicesInUse(), 1);
    frames(29);
    EXPECT_TRUE(s.isPlaying()) << "the restart plays the whole clip again";
    frames(2);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, pauseHoldsThePlaceAndUnPauseGoesOn) {
    AudioSource& s = source("half");
    // Neither call has a voice to act on yet, and both must leave the source ready for a normal
    // play.
    s.unPause();
    s.pause();
    EXPECT_FALSE(s.isPlaying()) << "pausing a silent source does not start it";
    s.play();
    frames(10);
    s.pause();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(s.isPaused());
    frames(100);
    EXPECT_NEAR(s.time(), 10 * kFrame, 1e-4);
    EXPECT_EQ(voicesInUse(), 1) << "a paused source keeps its voice";
    s.unPause();
    EXPECT_TRUE(s.isPlaying());
    // Ten frames were heard before the pause, so 20 remain: the source still plays after 19 more
    // and has ended after 21.
    frames(19);
    EXPECT_TRUE(s.isPlaying());
    frames(2);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_FALSE(s.isPaused());
}

TEST_F(AudioSourceTest, pitchAndVolumeChangeThePlayingVoice) {
    struct Case {
        const char* how;
        std::function<void(AudioSource&)> doublePitch;
    };
    // The method and the bare field must lead to the same timing, although a write to the field is
    // picked up only when a frame runs.
    for (const Case& c : {Case{"setPitch", [](AudioSource& s) { s.setPitch(2); }},
                          Case{"the field, at the frame's end", [](AudioSource& s) { s.pitch = 2; }}}) {
        SCOPED_TRACE(c.how);
        AudioSource& s = source("half");
        s.play();
        frames(15); // a quarter second heard, a quarter left
        c.doublePitch(s);
        s.setVolume(0.25f);
        // The rest lasts 7.5 frames at pitch 2 (15 at the old pitch).
        frames(7);
        EXPECT_TRUE(s.isPlaying());
        frames(2);
        EXPECT_FALSE(s.isPlaying());
        e.scene().destroy(s.gameObject());
    }
}

TEST_F(AudioSourceTest, aZeroPitchHoldsTheSourceWithoutEnding) {
    AudioSource& s = source("half");
    s.pitch = 0;
    s.play();
    // This is far longer than the 30 frames of the clip, so a zero pitch must neither advance the
    // position nor count as an end.
    frames(200);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(s.time(), 0.0f);
}

TEST_F(AudioSourceTest, muteSilencesButKeepsTime) {
    AudioSource& s = source("half");
    s.mute = true;
    s.play();
    frames(20);
    EXPECT_TRUE(s.isPlaying());
    // A muted sound moves on as usual, so unmuting it later would be heard partway through.
    EXPECT_NEAR(s.time(), 20 * kFrame, 1e-4);
}

TEST_F(AudioSourceTest, losingItsObjectOrItsEnabledFlagStopsIt) {
    struct Case {
        const char* what;
        std::function<void(AudioSource&)> silence;
        std::function<void(AudioSource&)> bringBack;
    };
    const Case cases[] = {
        {"object deactivated", [](AudioSource& s) { s.gameObject().setActive(false); },
         [](AudioSource& s) { s.gameObject().setActive(true); }},
        {"parent deactivated", [](AudioSource& s) { s.gameObject().parent()->setActive(false); },
         [](AudioSource& s) { s.gameObject().parent()->setActive(true); }},
        {"component disabled", [](AudioSource& s) { s.setEnabled(false); },
         [](AudioSource& s) { s.setEnabled(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& parent = e.scene().createObject("Parent");
        // The source sits on a child so that one case can silence it through the parent alone.
        GameObject& child = e.scene().createObject("Child", &parent);
        auto& s = child.addComponent<AudioSource>();
        s.clip = "half";
        // A loop cannot run out, so any silence below comes from the case and not from the clip's
        // end.
        s.loop = true;
        s.play();
        frames(3);
        c.silence(s);
        EXPECT_FALSE(s.isPlaying());
        // The voice is free at once, with no frame in between.
        EXPECT_EQ(voicesInUse(), 0);
        // This play is refused, not remembered: the check after the source comes back would
        // otherwise find it playing.
        s.play();
        EXPECT_FALSE(s.isPlaying()) << "an inactive source does not play";
        c.bringBack(s);
        frames(1);
        EXPECT_FALSE(s.isPlaying()) << "coming back does not resume it";
        s.play();
        EXPECT_TRUE(s.isPlaying());
        e.scene().destroy(parent);
        // Unlike deactivation, destruction is given a frame before the voices are counted.
        frames(1);
        EXPECT_EQ(voicesInUse(), 0) << "destroying the object frees the voice";
    }
}

TEST_F(AudioSourceTest, destroyingTheComponentFreesItsVoice) {
    AudioSource& s = source("half");
    s.loop = true;
    s.play();
    frames(1);
    EXPECT_EQ(voicesInUse(), 1);
    // Only the component is destroyed here; its object is left in the scene.
    e.scene().destroy(s);
    frames(1);
    EXPECT_EQ(voicesInUse(), 0);
}

TEST_F(AudioSourceTest, playOnAwakePlaysAtCreationAndOnEachEnable) {
    GameObject& o = e.scene().createObject("Music");
    // The object is inactive before the component is added, so the fields are filled in before
    // waking reads them.
    o.setActive(false);
    auto& s = o.addComponent<AudioSource>();
    s.clip = "half";
    s.loop = true;
    s.playOnAwake = true;
    EXPECT_FALSE(s.isPlaying()) << "an inactive object has not woken";
    o.setActive(true);
    EXPECT_TRUE(s.isPlaying());
    frames(10);
    // Ten frames have been played by now, so a time of zero below proves a fresh start and not a
    // resume.
    s.setEnabled(false);
    s.setEnabled(true);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(s.time(), 0.0f);
    // A copy is made with the settings and plays on its own voice.
    GameObject& copy = e.scene().instantiate(o);
    EXPECT_TRUE(copy.getComponent<AudioSource>()->isPlaying());
    EXPECT_EQ(voicesInUse(), 2);
}

TEST_F(AudioSourceTest, aSourceCanBePlayedBeforeItWakes) {
    e.scene().beginBatch();
    AudioSource& s = source("half");
    // The batch is still open, so this request must hold until it closes and the source is ready.
    s.play();
    e.scene().endBatch();
    EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioSourceTest, setClipStopsThePlayingClipAndPlaysTheNewOne) {
    audio(e).addClip("quarter", sine(880.0f, 0.25f));
    AudioSource& s = source("half");
    s.play();
    frames(5);
    // Naming the clip already in use changes nothing, so the sound is not interrupted.
    s.setClip("half");
    EXPECT_TRUE(s.isPlaying()) << "the same clip goes on";
    s.setClip("quarter");
    // A different clip ends the current sound but does not start by itself; that takes another
    // play.
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.clip, "quarter");
    s.play();
    // The new clip lasts 15 frames, and the checks fall after 14 and 16.
    frames(14);
    EXPECT_TRUE(s.isPlaying());
    frames(2);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, clipsAreReadFromTheSoundsFolderOnceAndKept) {
    std::filesystem::create_directories(content.path() / "sounds");
    // The clip name maps to a file of that name with a .wav ending in the sounds folder.
    const auto file = content.path() / "sounds" / "blip.wav";
    sine(660.0f, 0.25f).save(file);
    AudioSource& first = source("blip");
    first.play();
    EXPECT_TRUE(first.isPlaying());
    frames(14);
    EXPECT_TRUE(first.isPlaying());
    frames(2);
    EXPECT_FALSE(first.isPlaying()) << "the file's length is what plays";
    // With the file gone, the second source can only be served from memory.
    std::filesystem::remove(file);
    AudioSource& second = source("blip");
    second.play();
    EXPECT_TRUE(second.isPlaying()) << "the clip was kept after the first read";
    EXPECT_TRUE(e.log().captured().empty());
}

TEST_F(AudioSourceTest, aMissingOrDamagedFileIsToldOnceAndTheSourceStaysSilent) {
    std::filesystem::create_directories(content.path() / "sounds");
    // A header that ends inside its format chunk.
    const std::string truncated("RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\x01\0", 22);
    // The header was given an explicit length because it contains zero bytes, where a plain C
    // string would end. Binary mode writes them as they are.
    std::ofstream(content.path() / "sounds" / "broken.wav", std::ios::binary) << truncated;
    for (const char* name : {"absent", "broken"}) {
        SCOPED_TRACE(name);
        // Switching capture off and on drops the lines of the previous name, so the count of one
        // below belongs to this name alone.
        e.log().setCapture(false);
        e.log().setCapture(true);
        AudioSource& a = source(name, "A");
        AudioSource& b = source(name, "B");
        // Two sources ask three times each, so six failed plays must share one log line. The
        // failure is therefore remembered by clip and not by source.
        for (int i = 0; i < 3; ++i) {
            a.play();
            b.play();
            frames(1);
            EXPECT_FALSE(a.isPlaying());
            EXPECT_FALSE(b.isPlaying());
        }
        const auto& lines = e.log().captured();
        ASSERT_EQ(lines.size(), 1u);
        const std::string file = (content.path() / "sounds" / (std::string(name) + ".wav")).string();
        EXPECT_NE(lines[0].find(file), std::string::npos) << lines[0];
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test.
        EXPECT_EQ(lines[0].rfind("audio: ", 0), 0u) << lines[0];
    }
}

TEST_F(AudioSourceTest, aSourceWithoutAClipIsSilentAndQuiet) {
    AudioSource& s = source("");
    // An empty name counts as having no clip, not as a missing file, so nothing is logged.
    s.play();
    frames(1);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(e.log().captured().empty());
}

TEST_F(AudioSourceTest, aSceneFileSetsTheFieldsAndPlaysOnAwake) {
    // The loader finds component types by name, so they must be registered before the scene is
    // read.
    registerAudioComponents(e.registry());
    const auto file = content.path() / "scene.json";
    std::ofstream(file) << R"({"objects": [
        {"name": "Main Camera", "components": [{"type": "AudioListener"}]},
        {"name": "Music", "position": [0, 0, 8], "components": [{"type": "AudioSource", "clip": "half",
            "volume": 0.5, "pitch": 1.5, "loop": true, "playOnAwake": true, "mute": true, "spatial": true}]},
        {"name": "Tap", "components": [{"type": "AudioSource", "clip": "half"}]}]})";
    SceneFile(e).loadScene(file);
    auto* music = e.scene().find("Music")->getComponent<AudioSource>();
    auto* tap = e.scene().find("Tap")->getComponent<AudioSource>();
    // Stop here if either component is absent, as the lines below dereference both.
    ASSERT_TRUE(music && tap);
    EXPECT_EQ(music->clip, "half");
    EXPECT_EQ(music->volume, 0.5f);
    EXPECT_TRUE(music->loop && music->mute && music->spatial);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FALSE(tap->isPlaying());
    // The scene file gives this source only a clip, so the values checked here are the component's
    // defaults.
    EXPECT_EQ(tap->volume, 1.0f);
    EXPECT_EQ(tap->pitch, 1.0f);
    EXPECT_FALSE(tap->loop || tap->playOnAwake || tap->mute || tap->spatial);
    frames(10);
    // Ten frames at pitch 1.5 come to 0.25 seconds of clip, and being muted does not hold it back.
    EXPECT_NEAR(music->time(), 10 * kFrame * 1.5f, 1e-4);
    FieldList fields;
    music->reflect(fields);
    // The seven are the clip, volume, pitch, loop, playOnAwake, mute and spatial settings used in
    // the scene above. A newly reflected field changes this count.
    EXPECT_EQ(fields.fields.size(), 7u);
}

TEST_F(AudioSourceTest, masterVolumeIsTheListenersGain) {
    AudioSystem& sys = audio(e);
    EXPECT_EQ(sys.masterVolume(), 1.0f);
    sys.setMasterVolume(0.3f);
    EXPECT_FLOAT_EQ(sys.masterVolume(), 0.3f);
    // The system's volume and the device's gain must agree, since both describe the same setting.
    EXPECT_FLOAT_EQ(sys.device().listenerGain(), 0.3f);
    sys.setMasterVolume(-1);
    EXPECT_EQ(sys.masterVolume(), 0.0f);
}

} // namespace
} // namespace engine
