#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/Voice.h"
#include <AL/al.h>
#include <AL/alc.h>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// The OpenAL side of an AudioDevice: one device and its context, a fixed pool of sources (one per
// voice slot, made at opening so playing never allocates) and a buffer per clip. It only mirrors
// what the AudioDevice decides; it keeps no timing of its own. One may be open at a time, since
// OpenAL has one current context per process.
class OpenAlOutput {
public:
    // Either an output, or the line that tells why there is none ("audio: ..., running silent").
    struct Opened {
        std::unique_ptr<OpenAlOutput> output;
        std::string failure;
    };
    static Opened openDefault(int voices);
    // OpenAL Soft's wave writer: what the listener hears is written to `file` (16-bit stereo PCM,
    // 44.1 kHz) in real time, and the file is complete once the output is destroyed. OpenAL Soft
    // fixes its settings at the first device opened in a process, so this works only if it comes
    // first; a later wave writer fails (and empties the file the first one wrote).
    static Opened openWaveWriter(const std::filesystem::path& file, int voices);

private:
    struct Key {
        explicit Key() = default;
    };

public:
    // Only the two openers above make one.
    OpenAlOutput(Key, ALCdevice* device, ALCcontext* context, std::vector<ALuint> sources);

    OpenAlOutput(const OpenAlOutput&) = delete;
    OpenAlOutput& operator=(const OpenAlOutput&) = delete;
    ~OpenAlOutput();

    // 0 when the clip could not be handed over (empty or refused).
    ALuint addBuffer(const AudioClip& clip);
    void removeBuffer(ALuint buffer);

    void start(std::uint32_t slot, ALuint buffer, const VoiceParams& params);
    void stop(std::uint32_t slot);
    void pause(std::uint32_t slot);
    // Only a source still paused: one that has run to its end is not started over.
    void resume(std::uint32_t slot);
    void setVolume(std::uint32_t slot, float volume);
    void setPitch(std::uint32_t slot, float pitch);
    void setLooping(std::uint32_t slot, bool loop);
    void setPosition(std::uint32_t slot, glm::vec3 position);

    void setListenerGain(float gain);
    void setListenerPosition(glm::vec3 position);
    void setListenerOrientation(glm::vec3 forward, glm::vec3 up);

private:
    static Opened finishOpening(ALCdevice* device, int voices);

    ALCdevice* device_;
    ALCcontext* context_;
    std::vector<ALuint> sources_;
    std::vector<ALuint> buffers_;
};

} // namespace engine
