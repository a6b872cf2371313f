#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/Voice.h"
#include "engine/audio/VoiceClock.h"
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class OpenAlOutput;

enum class AudioMode {
    Silent,  // no sound device is touched; everything answers as if it were heard
    Default, // the system's default sound device through OpenAL
    Wave,    // OpenAL Soft's wave writer: what is heard goes to a WAV file (tests)
};

struct AudioSettings {
    AudioMode mode = AudioMode::Silent;
    std::filesystem::path waveFile{}; // Wave: the file to write
    int voices = 32;                  // how many voices may sound at once
    // Gets one line for each thing worth telling, such as "audio: no sound device, running silent".
    std::function<void(std::string_view)> report{};
};

// Plays clips on a fixed pool of voices. Whether a voice is playing and how far it has got come from
// the frame deltas given to update(), never from the sound hardware, so the answers are exact and
// the same in every mode: a one-shot clip of length L at pitch p plays for L / p seconds of updates,
// a loop until stopped, and a paused voice holds its place. With a device the sources follow that
// clock: a one-shot is cut when its time is up, and one that the hardware finished early is not
// restarted by a resume. When a device cannot be opened it runs silent and says so once through
// the report. Positions are in engine coordinates (left-handed, +z forward).
class AudioDevice {
public:
    explicit AudioDevice(AudioSettings settings = {});
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
    ~AudioDevice();

    // What it runs as: Silent after a fallback.
    AudioMode mode() const { return mode_; }
    int voiceCount() const { return static_cast<int>(slots_.size()); }
    int voicesInUse() const;

    // Called once a frame with the frame's delta; ends the one-shots that have reached their end.
    void update(float dtSeconds);

    ClipId addClip(const AudioClip& clip);
    // Stops the clip's voices first.
    void removeClip(ClipId clip);
    float clipLength(ClipId clip) const; // 0 for a removed or unknown clip

    // From the clip's start. An invalid Voice when the clip is unknown or empty or every voice is busy
    // (reported once).
    Voice play(ClipId clip, const VoiceParams& params = {});
    void stop(Voice voice);
    void stopAll();
    void pause(Voice voice);
    void resume(Voice voice);
    // Playing means started and neither ended, stopped nor paused.
    bool isPlaying(Voice voice) const;
    bool isPaused(Voice voice) const;
    float time(Voice voice) const; // seconds into the clip; 0 once it has ended
    void setVolume(Voice voice, float volume);
    void setPitch(Voice voice, float pitch);
    void setLooping(Voice voice, bool loop);
    // Positional voices only; the others stay at the listener.
    void setPosition(Voice voice, glm::vec3 position);

    void setListenerGain(float gain);
    float listenerGain() const { return listenerGain_; }
    void setListenerPosition(glm::vec3 position);
    glm::vec3 listenerPosition() const { return listenerPosition_; }
    void setListenerOrientation(glm::vec3 forward, glm::vec3 up);

private:
    struct Slot {
        std::uint32_t generation = 0;
        bool busy = false;
        bool positional = false;
        ClipId clip;
        VoiceClock clock;
    };
    struct ClipEntry {
        std::uint32_t generation = 0;
        bool present = false;
        double length = 0.0;
        std::uint32_t buffer = 0; // OpenAL's name for the samples; 0 when silent
    };

    Slot* live(Voice voice);
    const Slot* live(Voice voice) const;
    const ClipEntry* entry(ClipId clip) const;
    void release(std::uint32_t slot);
    void tell(std::string_view line) const;

    AudioMode mode_ = AudioMode::Silent;
    std::function<void(std::string_view)> report_;
    std::unique_ptr<OpenAlOutput> output_; // null when silent
    std::vector<Slot> slots_;
    std::vector<ClipEntry> clips_;
    bool droppedReported_ = false;
    float listenerGain_ = 1.0f;
    glm::vec3 listenerPosition_{0.0f};
};

} // namespace engine
