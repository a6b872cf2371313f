#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace engine {

// A sound held in memory: 16-bit PCM, mono or stereo, frames interleaved (left, right).
class AudioClip {
public:
    AudioClip() = default;
    // Throws std::invalid_argument for a channel count other than 1 or 2, a sample rate that is not
    // positive, or a sample count that is not a whole number of frames.
    AudioClip(std::vector<std::int16_t> samples, int channels, int sampleRate);
    // Samples in [-1, 1]; values outside are clipped.
    static AudioClip fromFloat(std::span<const float> samples, int channels, int sampleRate);

    // Throw AudioFileError naming the file when it is missing, damaged or of a kind not handled.
    static AudioClip load(const std::filesystem::path& file);
    void save(const std::filesystem::path& file) const;

    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    std::size_t frames() const { return samples_.size() / channels_; }
    float length() const; // seconds
    std::span<const std::int16_t> samples() const { return samples_; }

private:
    std::vector<std::int16_t> samples_;
    int channels_ = 1;
    int sampleRate_ = 44100;
};

} // namespace engine
