// lanechase-sounds: synthesises the game's sound clips from tools/sounds/sounds.json into
// content/sounds/NAME.wav and prints each clip's length, peak and loudness.
#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundRecipes.h"
#include "engine/audio/SoundSynth.h"
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string_view>

namespace {

// Converts linear amplitude to decibels relative to 1.0: 1.0 gives 0 dB and 0.5 about -6.02 dB.
// Zero skips the logarithm and yields minus infinity, which the table prints as -inf.
float decibels(float level) {
    return level > 0 ? 20 * std::log10(level) : -INFINITY;
}

int run(int argc, char** argv) {
    std::filesystem::path recipes = std::filesystem::path(LANECHASE_SOURCE_DIR) / "tools/sounds/sounds.json";
    std::filesystem::path out = std::filesystem::path(LANECHASE_SOURCE_DIR) / "content/sounds";
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        // An option given last with no value fails the bounds test and falls through to the usage
        // message, exit status 2.
        if (a == "--recipes" && i + 1 < argc) {
            recipes = argv[++i];
        } else if (a == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else {
            std::fprintf(stderr, "usage: lanechase-sounds [--recipes FILE.json] [--out DIR]\n");
            return 2;
        }
    }
    // Loaded before the output directory is created, so an exception here leaves the disk
    // untouched.
    const engine::SoundRecipes bank = engine::SoundRecipes::load(recipes);
    std::filesystem::create_directories(out);
    std::uintmax_t total = 0;
    std::printf("%-12s %8s %9s %9s %9s\n", "clip", "seconds", "peak dB", "RMS dB", "bytes");
    for (const engine::SynthSound& sound : bank.sounds) {
        std::vector<float> samples = engine::renderSound(sound, bank.sampleRate);
        // Has to precede both the save and the table, so that the printed peak and RMS describe
        // the levels written out.
        engine::normalisePeak(samples, bank.peakDb);
        const std::filesystem::path file = out / (sound.name + ".wav");
        engine::AudioClip::fromFloat(samples, 1, bank.sampleRate).save(file);
        const auto bytes = std::filesystem::file_size(file);
        total += bytes;
        // Sample count over rate equals seconds only because the clips have one channel: 22050
        // samples at 44100 Hz is 0.5 s.
        std::printf("%-12s %8.3f %9.2f %9.2f %9ju\n", sound.name.c_str(),
                    static_cast<double>(samples.size()) / bank.sampleRate,
                    static_cast<double>(decibels(engine::peakOf(samples))),
                    static_cast<double>(decibels(engine::rmsOf(samples))), bytes);
    }
    std::printf("%zu clips, %ju bytes in %s\n", bank.sounds.size(), total, out.string().c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // An exception from any clip ends the run with status 1; files saved before it stay in place.
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lanechase-sounds: %s\n", e.what());
        return 1;
    }
}
