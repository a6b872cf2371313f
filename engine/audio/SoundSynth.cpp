/*
 * Renders a layered sound to float samples, and measures or rescales sample levels. renderSound
 * makes a buffer long enough for the layers' tails, lets addLayer mix each one in, then cuts the
 * result to length or, for a loop, folds the tail back. Noise seeds follow from a layer's place in
 * the list, so a sound renders the same each time. Sums are not clamped and may exceed 1;
 * normalisePeak can bring them down afterwards.
 */
#include "engine/audio/SoundSynth.h"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace engine {

namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

// The release fades from the level reached when the note ends, so a note cut short in its attack
// does not jump. With attack 0.1, length 0.05 and release 0.02, the level at 0.06 s is 0.5 * 0.5 =
// 0.25.
float envelope(const SynthLayer& l, float t) {
    auto held = [&](float u) {
        if (u < l.attack) return u / l.attack;
        if (u < l.attack + l.decay) return 1 - (1 - l.sustain) * (u - l.attack) / l.decay;
        return l.sustain;
    };
    if (t < l.length) return held(t);
    if (l.release <= 0) return 0.0f;
    return held(l.length) * std::max(0.0f, 1 - (t - l.length) / l.release);
}

float oscillator(SynthWave wave, float phase, float duty, std::uint32_t& noise) {
    switch (wave) {
    case SynthWave::Sine:
        return std::sin(kTwoPi * phase);
    case SynthWave::Triangle:
        return 1 - 4 * std::abs(phase - 0.5f);
    case SynthWave::Square: // centred, so that a narrow pulse carries no offset
        // At a duty of 0.25 the levels are 1.5 and -0.5, which average 0.25 * 1.5 - 0.75 * 0.5 =
        // 0.
        return (phase < duty ? 1.0f : -1.0f) + 1 - 2 * duty;
    case SynthWave::Saw:
        return 2 * phase - 1;
    case SynthWave::Noise:
        // The unsigned product wraps around by design; the top 24 bits are then scaled to -1 up to
        // just below 1.
        noise = noise * 1664525u + 1013904223u;
        return static_cast<float>(noise >> 8) / static_cast<float>(1u << 23) - 1;
    }
    return 0;
}

// One-pole coefficient for a cutoff, as a share of the way towards the input per sample.
float onePole(float cutoff, int sampleRate) {
    // The cutoff is held below half the sample rate, the highest frequency the samples can carry.
    return 1 - std::exp(-kTwoPi * std::min(cutoff, 0.45f * sampleRate) / sampleRate);
}

void addLayer(const SynthLayer& l, std::span<float> out, int sampleRate, std::uint32_t seed) {
    const float rate = static_cast<float>(sampleRate);
    const auto first = static_cast<std::size_t>(std::max(0.0f, l.start) * rate);
    const auto count = static_cast<std::size_t>((l.length + l.release) * rate);
    const float total = l.length + l.release;
    float phase = 0, low = 0, high = 0;
    std::uint32_t noise = seed;
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        const float along = total > 0 ? t / total : 0;
        // The sweep runs over the release as well: 440 Hz with a sweep of 0.5 is at about 311 Hz
        // halfway.
        float freq = l.freq * std::pow(l.sweep, along);
        if (l.wobbleDepth != 0) {
            float w = std::sin(kTwoPi * l.wobbleRate * t);
            // Steepens the sine into two flat levels with a short slide between them.
            if (l.wobbleSquare) w = std::clamp(w * 6, -1.0f, 1.0f);
            freq *= std::exp2(l.wobbleDepth * w / 12);
        }
        float s = oscillator(l.wave, phase, l.duty, noise);
        // The phase is accumulated rather than computed from t, so a changing frequency causes no
        // jump in the wave.
        phase += freq / rate;
        phase -= std::floor(phase);
        if (l.lowpass > 0) {
            low += onePole(l.lowpass * std::pow(l.lowpassSweep, along), sampleRate) * (s - low);
            s = low;
        }
        if (l.highpass > 0) {
            high += onePole(l.highpass, sampleRate) * (s - high);
            // Taking away the smoothed signal leaves the high end.
            s -= high;
        }
        out[first + i] += l.gain * envelope(l, t) * s;
    }
}

} // namespace

std::vector<float> renderSound(const SynthSound& sound, int sampleRate) {
    const auto length = static_cast<std::size_t>(std::lround(sound.length * sampleRate));
    std::size_t full = length;
    // One sample more, since the conversion rounds down.
    for (const SynthLayer& l : sound.layers)
        full = std::max(full, static_cast<std::size_t>((l.start + l.length + l.release) * sampleRate) + 1);
    std::vector<float> s(full, 0.0f);
    std::uint32_t seed = 12345;
    // A new seed per layer keeps two noise layers from being identical.
    for (const SynthLayer& l : sound.layers) addLayer(l, s, sampleRate, seed += 7919);
    if (!sound.loop) {
        s.resize(std::max(length, static_cast<std::size_t>(1)));
        return s;
    }
    // Whatever rings on past the end (releases, echoes of the last notes) is added to the start, so
    // the last sample leads into the first as it led into the one after it. Sounds that begin the
    // pass start from silence, so the two overlap like a crossfade.
    std::vector<float> out(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(length));
    // The modulo lets a tail longer than the loop wrap repeatedly: with a length of 100, sample
    // 250 lands on 50.
    for (std::size_t i = length; i < s.size(); ++i) out[(i - length) % length] += s[i];
    return out;
}

void normalisePeak(std::span<float> samples, float peakDb) {
    const float peak = peakOf(samples);
    if (peak <= 0) return;
    // A peakDb of -3 gives a peak of about 0.708.
    const float scale = std::pow(10.0f, peakDb / 20) / peak;
    for (float& v : samples) v *= scale;
}

float peakOf(std::span<const float> samples) {
    float peak = 0;
    for (float v : samples) peak = std::max(peak, std::abs(v));
    return peak;
}

float rmsOf(std::span<const float> samples) {
    if (samples.empty()) return 0;
    double sum = 0;
    for (float v : samples) sum += static_cast<double>(v) * v;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

} // namespace engine
