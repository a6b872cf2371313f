#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "tests/engine/audio/AudioTestHelpers.h"
#include "tests/engine/audio/FreshProcess.h"
#include "tests/support/Journal.h"
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// OpenAL Soft takes its settings once per process, at the first device opened, so each check that
// may open one runs in a fresh run of this test binary (the re-executing "threadsafe" death-test
// style) and hands what it heard back through a wave file in a shared directory.

namespace engine {
namespace {

using audio_test::sine;
using audio_test::TempDir;

class AudioSystemDeviceTest : public audio_test::FreshProcessTest {};

using audio_test::finish;

// The directory the fresh process writes into.
struct SharedDir : audio_test::SharedDir {
    SharedDir() : audio_test::SharedDir("LANECHASE_AUDIO_SYSTEM_TEST_DIR") {}
};

struct ChoiceCase {
    const char* what;
    bool headless;
    const char* drivers; // OpenAL Soft's backends to try; never a real speaker from a test
    AudioMode mode;
    std::vector<std::string> log;
};

TEST_F(AudioSystemDeviceTest, theRunPicksTheDeviceAndTellsOnceWhenThereIsNone) {
    const ChoiceCase cases[] = {
        {"headless", true, "null", AudioMode::Silent, {}},
        {"a window and a sound device", false, "null", AudioMode::Default, {}},
        {"a window and no sound device",
         false,
         "no-such-backend",
         AudioMode::Silent,
         {"audio: no sound device, running silent"}},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.what);
        SharedDir dir;
        auto check = [&] {
            ::setenv("ALSOFT_DRIVERS", c.drivers, 1);
            std::ostringstream out;
            {
                Engine e;
                testsupport::quiet(e);
                e.app().setHeadless(c.headless);
                auto& sys = static_cast<AudioSystem&>(e.addSystem(std::make_unique<AudioSystem>(e)));
                if (sys.mode() != c.mode) out << "ran as mode " << static_cast<int>(sys.mode()) << "; ";
                if (e.log().captured() != c.log)
                    out << "logged " << e.log().captured().size() << " lines: " << e.log().last() << "; ";
                if (&audio(e) != &sys) out << "audio() made a second system; ";
                e.frame(1.0f / 60);
            }
            // A wave writer opens only if nothing set OpenAL up before: a headless run touched no device.
            if (c.headless) {
                const AudioDevice probe(
                    AudioSettings{.mode = AudioMode::Wave, .waveFile = dir.path() / "probe.wav"});
                if (probe.mode() != AudioMode::Wave) out << "the headless run set OpenAL up; ";
            }
            return out.str();
        };
        EXPECT_EXIT(finish(check()), ::testing::ExitedWithCode(0), "");
    }
}

// The wave writer hears at the speed of the clock, so the engine is driven in real time.
void runRealTime(Engine& e, double seconds) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto last = start;
    while (Clock::now() - start < std::chrono::duration<double>(seconds)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const auto now = Clock::now();
        e.frame(std::chrono::duration<float>(now - last).count());
        last = now;
    }
}

constexpr double kPhase = 0.4; // seconds each setting is heard

// Records `scene` into `file` through an engine whose AudioSystem writes a wave file: `scene` sets
// the objects up and returns the changes to make at the start of each phase after the first. When
// the wave writer cannot be had, writes the reason to `skip` instead.
using Phases = std::vector<std::function<std::string()>>;
std::string record(const std::filesystem::path& file, const std::filesystem::path& skip,
                   const std::function<Phases(Engine&)>& scene) {
    Engine e;
    testsupport::quiet(e);
    auto& sys =
        static_cast<AudioSystem&>(e.addSystem(std::make_unique<AudioSystem>(e, AudioMode::Wave, file)));
    if (sys.mode() != AudioMode::Wave) {
        std::ofstream(skip) << (e.log().captured().empty() ? "no wave writer" : e.log().last());
        return "";
    }
    sys.addClip("tone", sine(440.0f, 1.0f)); // a whole number of cycles, so the loop is seamless
    const Phases phases = scene(e);
    runRealTime(e, kPhase);
    for (const auto& next : phases) {
        if (std::string complaint = next(); !complaint.empty()) return complaint;
        runRealTime(e, kPhase);
    }
    return "";
}

struct Heard {
    double hz = 0;
    double left = 0; // root mean square, in sample units
    double right = 0;
};

// What each phase of a recording sounds like, from its middle half: the phases are timed from the
// first audible sample, and the middle keeps clear of the mixer's latency at the changes.
std::vector<Heard> listen(const AudioClip& clip, std::size_t phases) {
    const auto s = clip.samples();
    const std::size_t frames = clip.frames();
    std::size_t first = 0;
    while (first < frames && std::abs(s[2 * first]) < 500 && std::abs(s[2 * first + 1]) < 500) ++first;
    const double rate = clip.sampleRate();
    std::vector<Heard> out;
    for (std::size_t p = 0; p < phases; ++p) {
        const auto from = first + static_cast<std::size_t>((p + 0.25) * kPhase * rate);
        const auto to = std::min(frames, first + static_cast<std::size_t>((p + 0.75) * kPhase * rate));
        Heard h;
        if (from + 1 >= to) {
            out.push_back(h);
            continue;
        }
        int crossings = 0;
        for (std::size_t i = from; i < to; ++i) {
            const int l = s[2 * i], r = s[2 * i + 1];
            h.left += static_cast<double>(l) * l;
            h.right += static_cast<double>(r) * r;
            const int mono = l + r, before = s[2 * (i - 1)] + s[2 * (i - 1) + 1];
            if ((before < 0) != (mono < 0)) ++crossings;
        }
        const double n = static_cast<double>(to - from);
        h.left = std::sqrt(h.left / n);
        h.right = std::sqrt(h.right / n);
        h.hz = crossings / 2.0 / (n / rate);
        out.push_back(h);
    }
    return out;
}

// Renders in a fresh process and loads what was heard; nullopt when the wave writer is unavailable.
std::optional<AudioClip> recordAside(const std::function<Phases(Engine&)>& scene) {
    SharedDir dir;
    const auto file = dir.path() / "heard.wav";
    const auto skip = dir.path() / "skip.txt";
    EXPECT_EXIT(finish(record(file, skip, scene)), ::testing::ExitedWithCode(0), "");
    if (std::filesystem::exists(skip)) {
        std::ifstream in(skip);
        std::string reason;
        std::getline(in, reason);
        std::printf("no wave writer: %s\n", reason.c_str());
        return std::nullopt;
    }
    AudioClip heard = AudioClip::load(file);
    EXPECT_EQ(heard.channels(), 2);
    return heard;
}

TEST_F(AudioSystemDeviceTest, pitchVolumeAndMuteOfAPlayingSourceAreHeardAtOnce) {
    const auto heard = recordAside([](Engine& e) {
        auto& s = e.scene().createObject("Speaker").addComponent<AudioSource>();
        s.clip = "tone";
        s.loop = true;
        s.play();
        return Phases{
            [&s] {
                s.setPitch(2);
                return std::string();
            },
            [&s] {
                s.setVolume(0.25f);
                return std::string();
            },
            [&s] {
                s.mute = true;
                return std::string(s.isPlaying() ? "" : "the loop stopped");
            },
        };
    });
    if (!heard) GTEST_SKIP() << "no wave writer";
    const auto phases = listen(*heard, 4);
    const double loud = phases[1].left + phases[1].right;
    std::printf("heard %.1f Hz, %.1f Hz, %.1f Hz at %.2f of the volume, %.4f muted\n", phases[0].hz,
                phases[1].hz, phases[2].hz, (phases[2].left + phases[2].right) / loud,
                (phases[3].left + phases[3].right) / loud);
    EXPECT_NEAR(phases[0].hz, 440.0, 440.0 * 0.03);
    EXPECT_NEAR(phases[1].hz, 880.0, 880.0 * 0.03) << "the pitch rose an octave";
    EXPECT_NEAR(phases[2].hz, 880.0, 880.0 * 0.03);
    ASSERT_GT(loud, 1000.0);
    EXPECT_NEAR((phases[2].left + phases[2].right) / loud, 0.25, 0.05) << "a quarter of the volume";
    EXPECT_LT((phases[3].left + phases[3].right) / loud, 0.01) << "muted";
}

TEST_F(AudioSystemDeviceTest, aSpatialSourceIsHeardFromWhereItIsAroundTheListener) {
    const auto heard = recordAside([](Engine& e) {
        GameObject& ears = e.scene().createObject("Main Camera");
        ears.addComponent<AudioListener>();
        GameObject& speaker = e.scene().createObject("Speaker");
        speaker.transform().setPosition({2, 0, 0});
        auto& s = speaker.addComponent<AudioSource>();
        s.clip = "tone";
        s.loop = true;
        s.spatial = true;
        s.play();
        return Phases{
            [&speaker] {
                speaker.transform().setPosition({-2, 0, 0});
                return std::string();
            },
            [&ears] {
                ears.transform().setEulerAngles({0, 180, 0});
                return std::string();
            },
        };
    });
    if (!heard) GTEST_SKIP() << "no wave writer";
    const auto phases = listen(*heard, 3);
    for (const Heard& h : phases) std::printf("left %.0f right %.0f\n", h.left, h.right);
    EXPECT_GT(phases[0].right, 2 * phases[0].left) << "on the listener's right";
    EXPECT_GT(phases[1].left, 2 * phases[1].right) << "moved to the left";
    EXPECT_GT(phases[2].right, 2 * phases[2].left) << "the listener turned round";
}

} // namespace
} // namespace engine
