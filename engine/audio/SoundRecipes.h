#pragma once
#include "engine/audio/SoundSynth.h"
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

// The game's synthesised sounds as written in a recipe file:
//   {"sampleRate": 22050, "peakDb": -3, "sounds": [{"name": "coin", "length": 0.4, "loop": false,
//     "layers": [{"wave": "square", "start": 0, "length": 0.07, "freq": 988, ...}],
//     "tracks": [{"bpm": 132, "stepBeats": 0.5, "notes": "C4 ~ E4 - x", "voice": {layer fields}}]}]}
// A track is a step sequence: a note name (C4, F#5, Bb3) sounds the voice at that pitch, "x" at
// the voice's own frequency, "~" holds the note before for one more step and "-" rests. A track's
// "start" delays it; in a loop, what it pushes past the end plays at the start.
struct SoundRecipes {
    int sampleRate = 22050;
    float peakDb = -3;
    std::vector<SynthSound> sounds;

    // Throws std::runtime_error naming the sound and what is wrong.
    static SoundRecipes parse(const nlohmann::json& j);
    static SoundRecipes load(const std::filesystem::path& file);
    const SynthSound* find(std::string_view name) const;
};

// Hz of a note name such as "A4" (440) or "C#5"; empty when it is not one.
std::optional<float> noteFrequency(std::string_view name);

} // namespace engine
