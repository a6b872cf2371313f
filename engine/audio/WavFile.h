#pragma once
#include "engine/audio/AudioClip.h"
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

// RIFF/WAVE in memory. Reads PCM of 16 or 8 bits, mono or stereo, with the plain or the extensible
// format header; throws AudioFileError "<name>: <what is wrong>" for anything else or a damaged file.
AudioClip decodeWav(std::span<const std::uint8_t> bytes, std::string_view name);

// Always 16-bit PCM with the plain 44-byte header.
std::vector<std::uint8_t> encodeWav(const AudioClip& clip);

} // namespace engine
