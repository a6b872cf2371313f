/*
 * Checks that an AudioDevice keeps the same voice timing whether it runs silent or on an OpenAL
 * device, and that its wave writer really changes the pitch heard. The timing tests share one
 * script of play, pause, resume and remove calls that returns its complaints as text, empty when
 * all went well. Checks that open OpenAL pass such text to finish() inside EXPECT_EXIT, which
 * turns it into the exit status of a fresh process. Environment settings must come before the
 * first device in that process. The pitch test goes further: the child writes wave files into a
 * shared directory, and the parent loads them and measures frequency.
 */
#include "engine/audio/AudioDevice.h"
#include "tests/engine/audio/AudioTestHelpers.h"
#include "tests/engine/audio/FreshProcess.h"
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// OpenAL Soft reads its configuration once per process, at the first device opened. Each check
// that opens one therefore runs in a fresh run of this test binary (the re-executing "threadsafe"
// death-test style), so the checks neither depend on nor disturb each other or any other test.

namespace engine {
namespace {

using audio_test::run;
using audio_test::sine;
using audio_test::TempDir;

// The base fixture switches the death-test style to "threadsafe" for each test and restores it
// afterwards. With a plain fork the child would inherit whatever OpenAL state the test binary had
// already built up.
class OpenAlOutputTest : public audio_test::FreshProcessTest {};

using audio_test::finish;

// The directory the fresh process writes into.
struct SharedDir : audio_test::SharedDir {
    // The parent creates the directory and publishes its path in this variable. The re-executed
    // child finds the variable set and does not own the directory, so it leaves the files in place
    // for the parent to read.
    SharedDir() : audio_test::SharedDir("LANECHASE_AUDIO_TEST_DIR") {}
};

// Collects the device's reports. The sink holds a pointer to this object, so a Recorder must stay
// where it is and outlive the device that reports to it; the tests declare it before the device
// for that reason.
struct Recorder {
    std::vector<std::string> lines;
    std::function<void(std::string_view)> sink() {
        return [this](std::string_view l) { lines.emplace_back(l); };
    }
};

// The same answers whatever the device runs as: one-shot, loop and pause timing.
std::string timingComplaint(AudioDevice& device) {
    // Complaints are gathered instead of asserted because this also runs in a child process, where
    // only the exit status and stderr reach the parent.
    std::ostringstream out;
    // One second long with amplitude zero: only the clock matters here. At pitch 2 the one-shot
    // therefore lasts 0.5 s, which the checks bracket at 0.45 s and 0.55 s.
    const ClipId clip = device.addClip(sine(440.0f, 1.0f, 44100, 0.0f));
    const Voice shot = device.play(clip, {.pitch = 2.0f});
    const Voice loop =
        device.play(clip, {.volume = 0.5f, .loop = true, .positional = true, .position = {3, 0, 4}});
    const Voice held = device.play(clip);
    // Listener and voice changes are made while everything plays, to show that position,
    // orientation and gain leave the timing alone.
    device.setListenerPosition({1.0f, 0.0f, 1.0f});
    device.setListenerOrientation({0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f});
    device.setListenerGain(0.5f);
    device.setPosition(loop, {-2.0f, 1.0f, 5.0f});
    device.setVolume(loop, 0.25f);
    // run() steps in frames of 1/60 s, so 0.3 s is 18 updates. The held voice is paused there, and
    // the next 0.15 s adds 9 more for the others.
    run(device, 0.3f);
    device.pause(held);
    run(device, 0.15f);
    if (!device.isPlaying(shot)) out << "the pitch-2 one-shot stopped before 0.45 s; ";
    run(device, 0.1f);
    if (device.isPlaying(shot)) out << "the pitch-2 one-shot still plays at 0.55 s; ";
    run(device, 2.0f);
    if (!device.isPlaying(loop)) out << "the loop stopped; ";
    // The voice must still stand at 0.3 s after 2.25 s spent paused. The tolerance covers rounding
    // from adding up 18 float steps.
    if (!device.isPaused(held) || std::abs(device.time(held) - 0.3f) > 1e-4f)
        out << "the paused voice moved to " << device.time(held) << "; ";
    device.resume(held);
    // Resuming from 0.3 s, the voice reaches 0.95 s here and would reach 1.05 s after the next
    // run, so its end at 1 s falls between the two checks.
    run(device, 0.65f);
    if (!device.isPlaying(held)) out << "the resumed voice ended early; ";
    run(device, 0.1f);
    if (device.isPlaying(held)) out << "the resumed voice did not end; ";
    // Comes last because removing the clip must also stop the loop, the one voice still playing
    // it.
    device.removeClip(clip);
    if (device.isPlaying(loop)) out << "removing the clip left its loop playing; ";
    return out.str();
}

TEST_F(OpenAlOutputTest, silentTimingNeedsNoDevice) {
    // Runs in the test process itself, without EXPECT_EXIT, since silent timing is expected to
    // need no OpenAL.
    AudioDevice device;
    EXPECT_EQ(timingComplaint(device), "");
}

TEST_F(OpenAlOutputTest, theDefaultDeviceKeepsTheSameTimeAsSilence) {
    auto check = [] {
        ::setenv("ALSOFT_DRIVERS", "null", 1); // never a real speaker from a test
        Recorder reports;
        // The mode is checked before the timing, because a fallback to silence would pass the
        // timing script as well and hide that no device had opened.
        AudioDevice device(AudioSettings{.mode = AudioMode::Default, .report = reports.sink()});
        if (device.mode() != AudioMode::Default)
            return "no device on OpenAL's null backend: " + (reports.lines.empty() ? "" : reports.lines[0]);
        if (!reports.lines.empty()) return "unexpected report: " + reports.lines[0];
        return timingComplaint(device);
    };
    // The argument of EXPECT_EXIT is evaluated only in the child, so the environment change and
    // the device never touch the parent process.
    EXPECT_EXIT(finish(check()), ::testing::ExitedWithCode(0), "");
}

TEST_F(OpenAlOutputTest, withoutASoundDeviceItRunsSilentAndSaysSoOnce) {
    auto check = [] {
        ::setenv("ALSOFT_DRIVERS", "no-such-backend", 1);
        Recorder reports;
        AudioDevice device(AudioSettings{.mode = AudioMode::Default, .report = reports.sink()});
        if (device.mode() != AudioMode::Silent) return std::string("a device opened on no backend");
        // Comparing the whole vector checks both the wording and that the message came exactly
        // once.
        if (reports.lines != std::vector<std::string>{"audio: no sound device, running silent"})
            return "reports: " + std::to_string(reports.lines.size());
        return timingComplaint(device);
    };
    EXPECT_EXIT(finish(check()), ::testing::ExitedWithCode(0), "");
}

TEST_F(OpenAlOutputTest, theWaveWriterIsOnlyOursIfNothingSetOpenAlUpBefore) {
    struct Case {
        const char* what;
        AudioMode first;
        const char* report;
    };
    // The first case pins the full message, while the second matches only a fragment; both are
    // searched for as substrings.
    for (const Case c : {Case{"after the default device", AudioMode::Default,
                              "audio: OpenAL was set up earlier in this process (device 'No Output'), so the "
                              "wave writer is unavailable; running silent"},
                         Case{"after another wave file", AudioMode::Wave, "for another file, so "}}) {
        SCOPED_TRACE(c.what);
        SharedDir dir;
        auto check = [&] {
            ::setenv("ALSOFT_DRIVERS", "null", 1);
            {
                // The inner block destroys this device before the second is made, so the refusal
                // comes from settings that outlast a device, not from one still being open.
                const AudioDevice first(AudioSettings{.mode = c.first, .waveFile = dir.path() / "first.wav"});
                if (first.mode() != c.first) return std::string("the first device did not open");
            }
            Recorder reports;
            const auto second = dir.path() / "second.wav";
            const AudioDevice device(
                AudioSettings{.mode = AudioMode::Wave, .waveFile = second, .report = reports.sink()});
            if (device.mode() != AudioMode::Silent) return std::string("the second wave writer opened");
            if (reports.lines.size() != 1 || reports.lines[0].find(c.report) == std::string::npos)
                return "reports: " + (reports.lines.empty() ? std::string("none") : reports.lines[0]);
            return std::string();
        };
        EXPECT_EXIT(finish(check()), ::testing::ExitedWithCode(0), "");
    }
}

// Plays a one-second 440 Hz tone at `pitch` into `file`, in real time until the voice ends. When the
// wave writer cannot be had, writes the reason to `skip` instead.
std::string renderTone(const std::filesystem::path& file, float pitch, const std::filesystem::path& skip) {
    Recorder reports;
    // The device is a local, so it is destroyed on return, before finish() calls std::exit, which
    // would not run the destructors of locals. The parent reads the file only after the child has
    // ended.
    AudioDevice device(AudioSettings{.mode = AudioMode::Wave, .waveFile = file, .report = reports.sink()});
    if (device.mode() != AudioMode::Wave) {
        // Returning no complaint gives exit status 0, so a missing wave writer is not a failure;
        // the skip file tells the parent.
        std::ofstream(skip) << (reports.lines.empty() ? "no wave writer" : reports.lines[0]);
        return "";
    }
    const Voice v = device.play(device.addClip(sine(440.0f, 1.0f)), {.pitch = pitch});
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto last = start;
    // The tone takes about 1 s at pitch 1 and 0.5 s at pitch 2. The 5 s limit turns a voice that
    // never ends into a complaint instead of a hang.
    while (device.isPlaying(v) && Clock::now() - start < std::chrono::seconds(5)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const auto now = Clock::now();
        device.update(std::chrono::duration<float>(now - last).count());
        last = now;
    }
    return device.isPlaying(v) ? "the tone never ended" : "";
}

struct Heard {
    double seconds = 0.0; // from the first to the last loud sample
    double hz = 0.0;      // from zero crossings between them
};

// Measures the first channel only. A sine crosses zero twice per cycle, so 880 crossings in one
// second give 440 Hz.
Heard listen(const AudioClip& clip) {
    const auto s = clip.samples();
    const auto channels = static_cast<std::size_t>(clip.channels());
    const std::size_t frames = clip.frames();
    // Starting at `frames` and 0 makes a clip without a loud sample fail the `first >= last` test
    // and return zeros.
    std::size_t first = frames, last = 0;
    for (std::size_t i = 0; i < frames; ++i) {
        if (std::abs(s[i * channels]) < 2000) continue;
        first = std::min(first, i);
        last = i;
    }
    if (first >= last) return {};
    const double rate = clip.sampleRate();
    // A few milliseconds in from each end: the tone's edges are not part of its pitch.
    const auto margin = static_cast<std::size_t>(rate * 0.01);
    // Also keeps the unsigned subtractions below from wrapping on a short span.
    if (last - first <= 2 * margin) return {};
    int crossings = 0;
    for (std::size_t i = first + margin + 1; i < last - margin; ++i)
        if ((s[(i - 1) * channels] < 0) != (s[i * channels] < 0)) ++crossings;
    return {(last - first) / rate, crossings / 2.0 / ((last - first - 2 * margin - 1) / rate)};
}

TEST_F(OpenAlOutputTest, theWaveWriterHearsTwiceTheFrequencyAtPitchTwo) {
    SharedDir dir;
    const auto skip = dir.path() / "skip.txt";
    const auto low = dir.path() / "pitch1.wav";
    const auto high = dir.path() / "pitch2.wav";
    // Each EXPECT_EXIT starts its own child, which runs this test from the top but executes only
    // its own statement, so each tone gets OpenAL settings of its own.
    EXPECT_EXIT(finish(renderTone(low, 1.0f, skip)), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(finish(renderTone(high, 2.0f, skip)), ::testing::ExitedWithCode(0), "");
    if (std::filesystem::exists(skip)) {
        std::ifstream in(skip);
        std::string reason;
        std::getline(in, reason);
        GTEST_SKIP() << reason;
    }
    const AudioClip lowClip = AudioClip::load(low);
    const AudioClip highClip = AudioClip::load(high);
    EXPECT_EQ(lowClip.channels(), 2);
    EXPECT_EQ(lowClip.sampleRate(), 44100);
    const Heard a = listen(lowClip);
    const Heard b = listen(highClip);
    // ASSERT, not EXPECT: a recording with nothing loud gives 0 Hz, and the ratio below divides by
    // `a.hz`.
    ASSERT_GT(a.seconds, 0.2);
    ASSERT_GT(b.seconds, 0.2);
    EXPECT_NEAR(a.hz, 440.0, 440.0 * 0.02);
    EXPECT_NEAR(b.hz, 880.0, 880.0 * 0.02);
    EXPECT_NEAR(b.hz / a.hz, 2.0, 0.04);
    RecordProperty("pitch1_hz", std::to_string(a.hz));
    RecordProperty("pitch2_hz", std::to_string(b.hz));
    std::printf("heard %.1f Hz for %.2f s at pitch 1, %.1f Hz for %.2f s at pitch 2\n", a.hz, a.seconds, b.hz,
                b.seconds);
}

} // namespace
} // namespace engine
