#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <string>
#include <system_error>
#include <vector>

namespace engine::audio_test {

// A sine of `seconds` at `hz`, mono, peak `amplitude` (0..1).
inline AudioClip sine(float hz, float seconds, int rate = 44100, float amplitude = 0.5f) {
    std::vector<float> s(static_cast<std::size_t>(std::lround(seconds * rate)));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * i / rate));
    return AudioClip::fromFloat(s, 1, rate);
}

// Advances the device by whole frames of `dt` until `seconds` have passed.
inline void run(AudioDevice& device, float seconds, float dt = 1.0f / 60.0f) {
    const long frames = std::lround(seconds / dt);
    for (long i = 0; i < frames; ++i) device.update(dt);
}

// A fresh directory, removed with everything in it when this goes out of scope.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lanechase-audio-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace engine::audio_test
