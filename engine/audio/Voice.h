#pragma once
#include <cstdint>
#include <glm/vec3.hpp>

namespace engine {

// A clip added to an AudioDevice. A default one, or one whose clip was removed, plays nothing.
struct ClipId {
    std::uint32_t index = UINT32_MAX;
    std::uint32_t generation = 0;
    bool operator==(const ClipId&) const = default;
};

// One playing of a clip. Copies name the same playing; once it has ended or been stopped every copy
// answers "not playing" and ignores commands, even after its slot sounds another clip.
struct Voice {
    std::uint32_t slot = UINT32_MAX;
    std::uint32_t generation = 0;
    bool operator==(const Voice&) const = default;
};

struct VoiceParams {
    float volume = 1.0f;
    float pitch = 1.0f; // playback speed: 2 plays an octave up in half the time
    bool loop = false;
    // Positional voices are placed in the world (engine coordinates) and fade with distance from the
    // listener; the others sound at the listener (interface sounds, music).
    bool positional = false;
    glm::vec3 position{0.0f};
    float minDistance = 1.0f;   // full volume up to here
    float maxDistance = 500.0f; // no further fading beyond here
};

} // namespace engine
