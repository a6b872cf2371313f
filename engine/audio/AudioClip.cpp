/*
 * Builds checked 16-bit clips from raw samples, floats or WAV files, and writes them back.
 * fromFloat ends in the checking constructor, so it refuses bad formats in the same way. load and
 * save handle only the file access and leave the format to decodeWav and encodeWav.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFileError.h"
#include "engine/audio/WavFile.h"
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace engine {

AudioClip::AudioClip(std::vector<std::int16_t> samples, int channels, int sampleRate)
    : samples_(std::move(samples)), channels_(channels), sampleRate_(sampleRate) {
    // This check comes first because the modulo below divides by the channel count, which must not
    // be 0.
    if (channels != 1 && channels != 2) throw std::invalid_argument("a clip is mono or stereo");
    if (sampleRate <= 0) throw std::invalid_argument("a clip's sample rate must be positive");
    // Five stereo samples are refused, while an empty vector passes as a clip of 0 frames.
    if (samples_.size() % static_cast<std::size_t>(channels) != 0)
        throw std::invalid_argument("a stereo clip needs a sample for each channel of every frame");
}

AudioClip AudioClip::fromFloat(std::span<const float> samples, int channels, int sampleRate) {
    std::vector<std::int16_t> pcm(samples.size());
    // Clamping comes before the cast, so 2.0 becomes 32767 instead of wrapping. 0.5 gives 16383.5,
    // which lround takes to 16384, and -1.0 gives -32767, so -32768 is never produced.
    std::transform(samples.begin(), samples.end(), pcm.begin(), [](float s) {
        return static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    });
    return AudioClip(std::move(pcm), channels, sampleRate);
}

AudioClip AudioClip::load(const std::filesystem::path& file) {
    std::error_code ec;
    std::ifstream in(file, std::ios::binary);
    // On some platforms a directory opens as a stream without an error, so it is refused
    // explicitly.
    if (!in || std::filesystem::is_directory(file, ec))
        throw AudioFileError(file.string() + ": cannot be opened");
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    if (in.bad()) throw AudioFileError(file.string() + ": read error");
    return decodeWav(bytes, file.string());
}

void AudioClip::save(const std::filesystem::path& file) const {
    const auto bytes = encodeWav(*this);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffered bytes, so a late failure such as a full disk shows up in the
    // check below.
    out.close();
    if (!out) throw AudioFileError(file.string() + ": cannot be written");
}

float AudioClip::length() const {
    return static_cast<float>(frames()) / static_cast<float>(sampleRate_);
}

} // namespace engine
