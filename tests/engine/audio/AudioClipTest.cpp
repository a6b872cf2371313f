/*
 * Checks the clip as a value (length, sample conversion, rejected shapes) and then its round trip
 * through a WAV file and the errors that file access raises. File tests work in a temporary
 * folder, and failures are compared with the full message, path included.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFileError.h"
#include "tests/engine/audio/AudioTestHelpers.h"
#include <algorithm>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace engine {
namespace {

using audio_test::TempDir;

TEST(AudioClipTest, lengthIsFramesOverSampleRate) {
    EXPECT_FLOAT_EQ(AudioClip(std::vector<std::int16_t>(22050), 1, 44100).length(), 0.5f);
    // Samples are interleaved: 44100 of them in 2 channels make 22050 frames, which last one
    // second at 22050 Hz.
    EXPECT_FLOAT_EQ(AudioClip(std::vector<std::int16_t>(44100), 2, 22050).length(), 1.0f);
    EXPECT_EQ(AudioClip(std::vector<std::int16_t>(10), 2, 8000).frames(), 5u);
    EXPECT_FLOAT_EQ(AudioClip().length(), 0.0f);
}

TEST(AudioClipTest, floatSamplesAreScaledRoundedAndClipped) {
    // The scale is 32767 on both sides of zero: 0.5 gives 16383.5 and rounds to 16384, while -0.25
    // gives -8191.75 and rounds to -8192. Inputs beyond 1 are clipped first, so -7 ends at -32767
    // and not at -32768.
    const float in[] = {0.0f, 1.0f, -1.0f, 0.5f, -0.25f, 3.0f, -7.0f};
    const AudioClip c = AudioClip::fromFloat(in, 1, 8000);
    const std::vector<std::int16_t> got(c.samples().begin(), c.samples().end());
    EXPECT_EQ(got, (std::vector<std::int16_t>{0, 32767, -32767, 16384, -8192, 32767, -32767}));
}

TEST(AudioClipTest, impossibleShapesAreRejected) {
    // Six samples divide evenly by 3, so it is the channel count itself that is refused here. The
    // last case is the opposite: 2 channels are fine, but 5 samples leave half a frame.
    EXPECT_THROW(AudioClip(std::vector<std::int16_t>(6), 3, 8000), std::invalid_argument);
    EXPECT_THROW(AudioClip(std::vector<std::int16_t>(6), 0, 8000), std::invalid_argument);
    EXPECT_THROW(AudioClip(std::vector<std::int16_t>(6), 1, 0), std::invalid_argument);
    EXPECT_THROW(AudioClip(std::vector<std::int16_t>(5), 2, 8000), std::invalid_argument);
}

TEST(AudioClipTest, savedFilesLoadBackUnchanged) {
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    const auto file = dir.path() / "tone.wav";
    const AudioClip clip = audio_test::sine(440.0f, 0.1f, 22050);
    clip.save(file);
    const AudioClip back = AudioClip::load(file);
    EXPECT_EQ(back.channels(), 1);
    EXPECT_EQ(back.sampleRate(), 22050);
    // The comparison below is given no end for the second range, so the lengths must be known to
    // match before it runs.
    ASSERT_EQ(back.frames(), clip.frames());
    EXPECT_TRUE(std::equal(back.samples().begin(), back.samples().end(), clip.samples().begin()));
    // A 44-byte header is followed by 2 bytes for each mono sample; 2205 frames, for example, take
    // 4454 bytes.
    EXPECT_EQ(std::filesystem::file_size(file), 44 + 2 * clip.frames());
}

// Only the audio file error is caught, so an exception of another type escapes and fails the test
// too.
void expectErrorNaming(const std::function<void()>& action, const std::string& file,
                       const std::string& what) {
    try {
        action();
        ADD_FAILURE() << "no error for " << file;
    } catch (const AudioFileError& e) {
        EXPECT_EQ(std::string(e.what()), file + ": " + what);
    }
}

TEST(AudioClipTest, fileErrorsNameTheFile) {
    TempDir dir;
    const auto missing = dir.path() / "missing.wav";
    expectErrorNaming([&] { AudioClip::load(missing); }, missing.string(), "cannot be opened");
    expectErrorNaming([&] { AudioClip::load(dir.path()); }, dir.path().string(), "cannot be opened");

    const auto text = dir.path() / "notes.wav";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // load.
    std::ofstream(text) << "these are not samples";
    expectErrorNaming([&] { AudioClip::load(text); }, text.string(), "not a RIFF/WAVE file");

    // The parent folder is never created, which makes opening the file for writing fail.
    const auto unwritable = dir.path() / "no-such-dir" / "out.wav";
    expectErrorNaming([&] { AudioClip({1}, 1, 8000).save(unwritable); }, unwritable.string(),
                      "cannot be written");
}

} // namespace
} // namespace engine
