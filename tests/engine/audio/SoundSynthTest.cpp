// The synthesised game sounds: every recipe renders a clip that is heard, never hits full scale,
// and a loop's end runs on into its start.
#include "engine/audio/SoundSynth.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundRecipes.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <span>
#include <stdexcept>

namespace {

// The path starts from the source directory fixed at build time, so the tests read the game's own
// recipes whatever the working directory.
engine::SoundRecipes gameRecipes() {
    return engine::SoundRecipes::load(std::filesystem::path(LANECHASE_SOURCE_DIR) /
                                      "tools/sounds/sounds.json");
}

// Normalising works in place on the finished mix, so the peak applies to the whole sound and not
// to single layers.
std::vector<float> rendered(const engine::SynthSound& sound, const engine::SoundRecipes& r) {
    std::vector<float> s = engine::renderSound(sound, r.sampleRate);
    engine::normalisePeak(s, r.peakDb);
    return s;
}

TEST(SoundSynthTest, TheGameNeedsEveryClip) {
    const engine::SoundRecipes r = gameRecipes();
    for (const char* name : {"footsteps", "jump", "land", "strafe", "coin", "powerup", "buttontap",
                             "tyresqueal", "siren", "music"})
        EXPECT_NE(r.find(name), nullptr) << name;
    // ASSERT ends the test when the recipe is missing, since the lines below dereference the
    // pointer.
    ASSERT_NE(r.find("music"), nullptr);
    EXPECT_TRUE(r.find("music")->loop);
    EXPECT_GE(r.find("music")->length, 4.0f);
    EXPECT_LE(r.find("music")->length, 16.5f);
}

TEST(SoundSynthTest, EveryClipIsHeardAndStaysBelowFullScale) {
    const engine::SoundRecipes r = gameRecipes();
    for (const engine::SynthSound& sound : r.sounds) {
        SCOPED_TRACE(sound.name);
        const std::vector<float> s = rendered(sound, r);
        // One sample of slack allows for rounding of length times rate.
        EXPECT_NEAR(s.size(), sound.length * r.sampleRate, 1.0);
        // Peak level in decibels relative to full scale: a peakDb of -3, for example, means a peak
        // of about 0.708.
        EXPECT_NEAR(20 * std::log10(engine::peakOf(s)), r.peakDb, 0.01);
        // The peak alone does not prove a sound is heard: one click in a silent clip would
        // normalise to the same peak but have a tiny RMS.
        EXPECT_GT(engine::rmsOf(s), 0.01f) << "silent";
        // As 16-bit samples, nothing reaches the top of the range.
        const engine::AudioClip clip = engine::AudioClip::fromFloat(s, 1, r.sampleRate);
        // 32000 is about 0.2 dB below the 16-bit limit of 32767. The cast to int makes the
        // absolute value of -32768 representable.
        for (std::int16_t v : clip.samples()) ASSERT_LT(std::abs(static_cast<int>(v)), 32000);
    }
}

TEST(SoundSynthTest, LoopsEndWhereTheyStart) {
    const engine::SoundRecipes r = gameRecipes();
    int loops = 0;
    for (const engine::SynthSound& sound : r.sounds) {
        if (!sound.loop) continue;
        ++loops;
        SCOPED_TRACE(sound.name);
        const std::vector<float> s = rendered(sound, r);
        const float peak = engine::peakOf(s);
        // No step across the seam bigger than the largest step inside the clip.
        float largestStep = 0;
        for (std::size_t i = 1; i < s.size(); ++i)
            largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
        // The step from the last sample back to the first is what a listener hears when the clip
        // repeats.
        EXPECT_LE(std::abs(s.front() - s.back()), largestStep + 1e-6f);
        // A waveform with hard edges has large steps of its own, which would make the check above
        // lenient, so the seam is also held to a quarter of the peak.
        EXPECT_LT(std::abs(s.front() - s.back()), 0.25f * peak);
        // The level going out matches the level coming in.
        const auto window = static_cast<std::size_t>(0.02f * r.sampleRate);
        // first() and last() need at least `window` samples, so a looping recipe must last 20 ms
        // or more.
        const std::span<const float> all(s);
        const float head = engine::rmsOf(all.first(window));
        const float tail = engine::rmsOf(all.last(window));
        // The ends may differ by half the louder level. The extra 1% of peak keeps two nearly
        // silent ends from failing on their ratio.
        EXPECT_NEAR(head, tail, 0.5f * std::max(head, tail) + 0.01f * peak);
    }
    // Keeps the test from passing with no loops checked. Adding or removing a looping recipe means
    // changing this number.
    EXPECT_EQ(loops, 3) << "footsteps, siren and music";
}

TEST(SoundSynthTest, LoopTailFoldsIntoTheStart) {
    engine::SynthSound sound;
    sound.length = 0.1f;
    sound.loop = true;
    engine::SynthLayer l;
    l.wave = engine::SynthWave::Square;
    l.freq = 100;
    l.start = 0.05f;
    l.length = 0.1f;
    l.release = 0;
    sound.layers.push_back(l);
    // At 1000 Hz the loop holds 100 samples and the note covers 50 to 149, so samples 100 to 149
    // must land on 0 to 49.
    const std::vector<float> s = engine::renderSound(sound, 1000);
    ASSERT_EQ(s.size(), 100u);
    // The note sounds from 0.05 s to 0.15 s: its second half plays at the start of the loop.
    EXPECT_GT(engine::rmsOf(std::span<const float>(s).first(45)), 0.5f);
    // The two windows of 45 samples leave out 45 to 54, around the point where the folded note
    // ends and the original one begins.
    EXPECT_GT(engine::rmsOf(std::span<const float>(s).last(45)), 0.5f);
}

TEST(SoundSynthTest, OneShotIsCutToItsLength) {
    engine::SynthSound sound;
    sound.length = 0.2f;
    engine::SynthLayer l;
    l.length = 0.5f;
    sound.layers.push_back(l);
    // 0.2 s at 8000 Hz is 1600 samples, although the layer alone would need 4000.
    EXPECT_EQ(engine::renderSound(sound, 8000).size(), 1600u);
}

TEST(SoundSynthTest, NormalisingLeavesSilenceAlone) {
    std::vector<float> s(100, 0.0f);
    engine::normalisePeak(s, -3);
    // Scaling by target over peak would divide by zero here; a NaN would fail this comparison.
    EXPECT_EQ(engine::peakOf(s), 0.0f);
    s[10] = -0.25f;
    engine::normalisePeak(s, -6);
    // The peak is a magnitude, so a lone negative sample is scaled and keeps its sign: -0.25
    // becomes about -0.501 at -6 dB.
    EXPECT_NEAR(s[10], -std::pow(10.0f, -6.0f / 20), 1e-6f);
}

TEST(SoundSynthTest, NoteNames) {
    // Equal temperament around A4: C4 lies nine semitones lower, and 440 * 2^(-9/12) is 261.63.
    EXPECT_NEAR(*engine::noteFrequency("A4"), 440.0f, 1e-3f);
    EXPECT_NEAR(*engine::noteFrequency("C4"), 261.63f, 0.01f);
    EXPECT_NEAR(*engine::noteFrequency("C#5"), 554.37f, 0.01f);
    EXPECT_NEAR(*engine::noteFrequency("Bb3"), 233.08f, 0.01f);
    EXPECT_NEAR(*engine::noteFrequency("A2"), 110.0f, 1e-3f);
    // Refused are a missing octave, a lower-case letter, a letter outside A to G and a second
    // octave digit.
    for (const char* bad : {"", "H4", "A", "A#", "a4", "A44", "x"})
        EXPECT_FALSE(engine::noteFrequency(bad)) << bad;
}

TEST(SoundSynthTest, StepSequenceHoldsAndRests) {
    const auto r =
        engine::SoundRecipes::parse(nlohmann::json::parse(R"({"sounds": [{"name": "tune", "tracks": [
        {"bpm": 120, "stepBeats": 0.5, "gate": 1, "notes": "A4 ~ - x C5", "voice": {"freq": 50}}]}]})"));
    const engine::SynthSound& tune = r.sounds.at(0);
    // At 120 bpm a beat lasts 0.5 s, so half a beat is 0.25 s. A4 is held by "~" for two steps,
    // "-" rests at 0.5 s, "x" starts at 0.75 s with the voice's own 50 Hz, and C5 starts at 1.0 s.
    EXPECT_FLOAT_EQ(tune.length, 1.25f); // five steps of a quarter second
    ASSERT_EQ(tune.layers.size(), 3u);
    EXPECT_NEAR(tune.layers[0].freq, 440.0f, 1e-3f);
    EXPECT_FLOAT_EQ(tune.layers[0].length, 0.5f);
    EXPECT_FLOAT_EQ(tune.layers[1].start, 0.75f);
    EXPECT_FLOAT_EQ(tune.layers[1].freq, 50.0f);
    EXPECT_FLOAT_EQ(tune.layers[2].start, 1.0f);
}

TEST(SoundSynthTest, FaultyRecipesAreRefused) {
    const char* faults[] = {
        R"({"sounds": [{"name": "a", "length": 1, "layers": [{"wave": "organ"}]}]})",
        R"({"sounds": [{"name": "a", "length": 1, "layers": [{"frequency": 3}]}]})",
        R"({"sounds": [{"name": "a", "length": 1, "layers": [{"attack": 0}]}]})",
        R"({"sounds": [{"name": "a", "layers": []}]})",
        R"({"sounds": [{"name": "a", "tracks": [{"bpm": 120, "notes": "~ A4"}]}]})",
        R"({"sounds": [{"name": "a", "tracks": [{"bpm": 120, "notes": "A4 Q9"}]}]})",
        R"({"peakDb": 3, "sounds": []})",
    };
    // Parsing the JSON text happens inside the expectation too, so a new entry must be well-formed
    // JSON, or it would throw before reaching the recipe checks.
    for (const char* f : faults)
        EXPECT_THROW(engine::SoundRecipes::parse(nlohmann::json::parse(f)), std::exception) << f;
}

} // namespace
