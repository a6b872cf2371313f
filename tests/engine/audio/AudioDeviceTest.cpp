/*
 * Runs the audio device in silent mode, where playback is only a matter of position and time, and
 * checks when voices start, end, pause and free their slots. Tests play a clip of known length,
 * advance the device by a number of seconds and look just before and just after the expected end.
 * Voice and clip handles can outlive what they refer to, and several tests check that such stale
 * handles have no effect on whatever reuses the slot.
 */
#include "engine/audio/AudioDevice.h"
#include "tests/engine/audio/AudioTestHelpers.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace engine {
namespace {

using audio_test::run;
using audio_test::sine;

class SilentAudioTest : public ::testing::Test {
protected:
    AudioDevice device{AudioSettings{.mode = AudioMode::Silent,
                                     .voices = 4,
                                     .report = [this](std::string_view l) { reports.emplace_back(l); }}};
    std::vector<std::string> reports;
    // This is initialised by a call on the device, so it must stay declared after it.
    ClipId oneSecond = device.addClip(sine(440.0f, 1.0f));
};

TEST_F(SilentAudioTest, runsSilentAndKnowsItsClips) {
    EXPECT_EQ(device.mode(), AudioMode::Silent);
    EXPECT_FLOAT_EQ(device.clipLength(oneSecond), 1.0f);
    EXPECT_FLOAT_EQ(device.clipLength(ClipId{}), 0.0f);
    EXPECT_TRUE(reports.empty());
}

// The two times are seconds of running that bracket the end of a one-second clip. At pitch 4 the
// end falls at 0.25, between 0.2 and 0.3.
struct OneShotCase {
    float pitch;
    float stillPlayingAt;
    float stoppedAt;
};

TEST_F(SilentAudioTest, aOneShotPlaysForItsLengthOverPitch) {
    for (const OneShotCase c : {OneShotCase{1.0f, 0.95f, 1.05f}, OneShotCase{2.0f, 0.45f, 0.55f},
                                OneShotCase{0.5f, 1.95f, 2.05f}, OneShotCase{4.0f, 0.2f, 0.3f}}) {
        SCOPED_TRACE(c.pitch);
        const Voice v = device.play(oneSecond, {.pitch = c.pitch});
        EXPECT_TRUE(device.isPlaying(v));
        EXPECT_FLOAT_EQ(device.time(v), 0.0f);
        run(device, c.stillPlayingAt);
        EXPECT_TRUE(device.isPlaying(v));
        // The reported time is a position in the clip, not elapsed time: 0.45 seconds at pitch 2
        // reads 0.9.
        EXPECT_NEAR(device.time(v), c.stillPlayingAt * c.pitch, 1e-4);
        run(device, c.stoppedAt - c.stillPlayingAt);
        EXPECT_FALSE(device.isPlaying(v));
        // A finished voice reads zero instead of keeping its last position, and its slot is
        // already free.
        EXPECT_FLOAT_EQ(device.time(v), 0.0f);
        EXPECT_EQ(device.voicesInUse(), 0);
    }
}

TEST_F(SilentAudioTest, theFrameLengthDoesNotChangeWhenItEnds) {
    // At pitch 2 the clip lasts 0.5 seconds, and the checks fall at 0.45 and 0.55. None of these
    // steps divides 0.45 evenly.
    for (const float dt : {1.0f / 30.0f, 1.0f / 144.0f, 0.04f}) {
        SCOPED_TRACE(dt);
        const Voice v = device.play(oneSecond, {.pitch = 2.0f});
        run(device, 0.45f, dt);
        EXPECT_TRUE(device.isPlaying(v));
        run(device, 0.1f, dt);
        EXPECT_FALSE(device.isPlaying(v));
    }
}

TEST_F(SilentAudioTest, aLoopNeverEndsAndWraps) {
    const Voice v = device.play(oneSecond, {.pitch = 2.0f, .loop = true});
    // At pitch 2 this covers 20.4 seconds of clip, which is twenty full turns and 0.4 into the
    // next.
    run(device, 10.2f);
    EXPECT_TRUE(device.isPlaying(v));
    EXPECT_NEAR(device.time(v), 0.4f, 1e-3);
}

TEST_F(SilentAudioTest, aLoopSwitchedOffPlaysToTheClipsEnd) {
    const Voice v = device.play(oneSecond, {.loop = true});
    run(device, 1.5f);
    // The voice is 0.5 into its second turn, so clearing the loop leaves half a second to play. It
    // still sounds after 0.45 and has ended after 0.55.
    device.setLooping(v, false);
    run(device, 0.45f);
    EXPECT_TRUE(device.isPlaying(v));
    run(device, 0.1f);
    EXPECT_FALSE(device.isPlaying(v));
}

TEST_F(SilentAudioTest, pauseFreezesThePosition) {
    const Voice v = device.play(oneSecond);
    run(device, 0.3f);
    device.pause(v);
    // Paused and playing exclude each other, so a caller that wants to know whether a voice is
    // still alive must ask both.
    EXPECT_FALSE(device.isPlaying(v));
    EXPECT_TRUE(device.isPaused(v));
    run(device, 5.0f);
    EXPECT_TRUE(device.isPaused(v));
    EXPECT_NEAR(device.time(v), 0.3f, 1e-4);
    device.resume(v);
    EXPECT_TRUE(device.isPlaying(v));
    EXPECT_FALSE(device.isPaused(v));
    // From the held position of 0.3 there is 0.7 left, so the voice lives through 0.65 more
    // seconds and is gone by 0.75.
    run(device, 0.65f);
    EXPECT_TRUE(device.isPlaying(v));
    run(device, 0.1f);
    EXPECT_FALSE(device.isPlaying(v));
    EXPECT_FALSE(device.isPaused(v));
}

TEST_F(SilentAudioTest, aNewPlayStartsFromTheBeginningAndTheOldHandleStaysStopped) {
    // With a single voice the second play has no other slot to take, which forces the reuse this
    // test needs.
    AudioDevice one{AudioSettings{.voices = 1}};
    const ClipId clip = one.addClip(sine(440.0f, 1.0f));
    const Voice first = one.play(clip);
    run(one, 0.6f);
    one.stop(first);
    EXPECT_FALSE(one.isPlaying(first));
    const Voice again = one.play(clip);
    EXPECT_EQ(again.slot, first.slot);  // the one slot is reused...
    EXPECT_FALSE(one.isPlaying(first)); // ...without bringing the stopped handle back
    EXPECT_FLOAT_EQ(one.time(again), 0.0f);
    // Both calls go through the stale handle and must not reach the new sound. A pause would
    // silence it, and pitch 8 would end it after 0.125 seconds, long before the check at 0.95.
    one.pause(first);
    one.setPitch(first, 8.0f);
    EXPECT_TRUE(one.isPlaying(again));
    run(one, 0.95f);
    EXPECT_TRUE(one.isPlaying(again));
    run(one, 0.1f);
    EXPECT_FALSE(one.isPlaying(again));
}

TEST_F(SilentAudioTest, pitchChangesApplyFromNowOn) {
    const Voice v = device.play(oneSecond);
    run(device, 0.5f);
    // Half a second of clip remains, which pitch 2 plays in 0.25 seconds. The checks come 0.2 and
    // 0.3 seconds after the change.
    device.setPitch(v, 2.0f);
    run(device, 0.2f);
    EXPECT_TRUE(device.isPlaying(v));
    run(device, 0.1f);
    EXPECT_FALSE(device.isPlaying(v));

    const Voice still = device.play(oneSecond, {.pitch = 0.0f});
    run(device, 30.0f);
    EXPECT_TRUE(device.isPlaying(still));
    EXPECT_FLOAT_EQ(device.time(still), 0.0f);
    // A negative pitch does not end the voice either, even from the very start of the clip.
    device.setPitch(still, -3.0f);
    run(device, 1.0f);
    EXPECT_TRUE(device.isPlaying(still));
}

TEST_F(SilentAudioTest, stopAndStopAllEndVoicesAtOnce) {
    const Voice a = device.play(oneSecond, {.loop = true});
    const Voice b = device.play(oneSecond);
    const Voice c = device.play(oneSecond);
    // No time passes between these calls and the checks, so stopping must free the slot by itself
    // and not wait for an update.
    device.stop(b);
    EXPECT_TRUE(device.isPlaying(a));
    EXPECT_FALSE(device.isPlaying(b));
    EXPECT_TRUE(device.isPlaying(c));
    EXPECT_EQ(device.voicesInUse(), 2);
    device.stopAll();
    EXPECT_FALSE(device.isPlaying(a));
    EXPECT_FALSE(device.isPlaying(c));
    EXPECT_EQ(device.voicesInUse(), 0);
}

TEST_F(SilentAudioTest, whenEveryVoiceIsBusyASoundIsDroppedAndToldOnce) {
    std::vector<Voice> voices;
    // Looping keeps the voices from ending on their own, so the pool stays full until one is
    // stopped.
    for (int i = 0; i < device.voiceCount(); ++i) voices.push_back(device.play(oneSecond, {.loop = true}));
    for (const Voice v : voices) EXPECT_TRUE(device.isPlaying(v));
    // A refused play still returns a handle, but one that is not playing. Two sounds are dropped
    // here, yet the report expected below holds a single line.
    const Voice dropped = device.play(oneSecond);
    const Voice droppedToo = device.play(oneSecond);
    EXPECT_FALSE(device.isPlaying(dropped));
    EXPECT_FALSE(device.isPlaying(droppedToo));
    EXPECT_EQ(reports, std::vector<std::string>{"audio: all 4 voices are busy, a sound was dropped"});
    device.stop(voices[2]);
    EXPECT_TRUE(device.isPlaying(device.play(oneSecond)));
}

TEST_F(SilentAudioTest, removingAClipStopsItsVoicesAndRetiresItsId) {
    const ClipId other = device.addClip(sine(220.0f, 0.5f));
    const Voice a = device.play(oneSecond, {.loop = true});
    const Voice b = device.play(other, {.loop = true});
    device.removeClip(oneSecond);
    EXPECT_FALSE(device.isPlaying(a));
    EXPECT_TRUE(device.isPlaying(b));
    EXPECT_FLOAT_EQ(device.clipLength(oneSecond), 0.0f);
    EXPECT_FALSE(device.isPlaying(device.play(oneSecond)));
    // The freed index is handed out again, so an index alone does not identify a clip. The old id
    // must keep reading as unknown, with length 0, while the new one reads 2 seconds.
    const ClipId reused = device.addClip(sine(220.0f, 2.0f));
    EXPECT_EQ(reused.index, oneSecond.index);
    EXPECT_FLOAT_EQ(device.clipLength(reused), 2.0f);
    EXPECT_FLOAT_EQ(device.clipLength(oneSecond), 0.0f);
}

TEST_F(SilentAudioTest, unknownClipsAndEmptyClipsPlayNothing) {
    EXPECT_FALSE(device.isPlaying(device.play(ClipId{})));
    // This index was never handed out, as the fixture has added only one clip.
    EXPECT_FALSE(device.isPlaying(device.play(ClipId{7, 0})));
    const ClipId empty = device.addClip(AudioClip());
    // Even a loop must not take a voice here, since a clip without frames has no length to wrap
    // around.
    EXPECT_FALSE(device.isPlaying(device.play(empty, {.loop = true})));
    EXPECT_FALSE(device.isPlaying(Voice{}));
    EXPECT_EQ(device.voicesInUse(), 0);
}

TEST_F(SilentAudioTest, listenerSettingsAreKept) {
    device.setListenerGain(0.25f);
    EXPECT_FLOAT_EQ(device.listenerGain(), 0.25f);
    // Negative gain is clamped to zero.
    device.setListenerGain(-1.0f);
    EXPECT_FLOAT_EQ(device.listenerGain(), 0.0f);
    device.setListenerPosition({1.0f, 2.0f, 3.0f});
    EXPECT_EQ(device.listenerPosition(), glm::vec3(1.0f, 2.0f, 3.0f));
}

} // namespace
} // namespace engine
