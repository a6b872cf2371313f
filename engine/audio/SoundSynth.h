#pragma once
#include <span>
#include <string>
#include <vector>

namespace engine {

enum class SynthWave { Sine, Triangle, Square, Saw, Noise };

// One sounding event: an oscillator (or noise) with a pitch sweep, an optional pitch wobble, a
// one-pole filter pair and an attack-decay-sustain-release envelope. Times are in seconds.
struct SynthLayer {
    SynthWave wave = SynthWave::Sine;
    float start = 0;
    float length = 0.1f; // note held this long; the release follows
    float freq = 440;    // Hz at the start
    float sweep = 1;     // end frequency over start frequency, reached exponentially
    float duty = 0.5f;   // square waves: the share of the period spent high
    float gain = 1;
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 1; // level held after the decay
    float release = 0.02f;
    float lowpass = 0;         // Hz; 0 leaves the high end open
    float lowpassSweep = 1;    // end cutoff over start cutoff
    float highpass = 0;        // Hz; 0 keeps the low end
    float wobbleRate = 0;      // Hz of the pitch wobble
    float wobbleDepth = 0;     // semitones either way
    bool wobbleSquare = false; // two tones instead of a smooth wobble
};

struct SynthSound {
    std::string name;
    float length = 0.5f; // seconds of the clip (of one pass, for a loop)
    bool loop = false;
    std::vector<SynthLayer> layers;
};

// Mono samples of the sound. A loop's sound past its end is folded back into its start, so the
// last sample runs on into the first without a step when every layer starting the pass fades in.
std::vector<float> renderSound(const SynthSound& sound, int sampleRate);
// Scales so that the loudest sample lies at `peakDb` (decibels below full scale); silence stays.
void normalisePeak(std::span<float> samples, float peakDb);
float peakOf(std::span<const float> samples);
float rmsOf(std::span<const float> samples);

} // namespace engine
