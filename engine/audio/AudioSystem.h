#pragma once
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/System.h"
#include <filesystem>
#include <string_view>
#include <vector>

namespace engine {

class AudioListener;
class AudioSource;
class Engine;

// The scene's sound: owns the one sound device of the game, the clips by name (content/sounds/NAME.wav)
// and keeps the playing AudioSources and the AudioListener in step with their objects.
//
// Its work happens in frameEnd (after deferred destruction, see engine/core/ORDER.md), so that a
// frame's sounds are all started, moved and freed before the clock moves: it then places the
// listener and the spatial voices where their objects ended the frame, applies edited source
// fields, and advances every voice by the frame's scaled delta. Sounds thus keep game time: they
// hold still at a time scale of 0 and a one-shot lasts half as many frames at a time scale of 2.
class AudioSystem : public System {
public:
    // Silent in a headless run; otherwise the default sound device, which runs silent (said once in
    // the log) when there is none.
    explicit AudioSystem(Engine& engine);
    // A chosen mode; Wave writes what the listener hears to `waveFile` (tests).
    AudioSystem(Engine& engine, AudioMode mode, std::filesystem::path waveFile = {});
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;
    ~AudioSystem() override;

    AudioDevice& device() { return device_; }
    const AudioDevice& device() const { return device_; }
    AudioMode mode() const { return device_.mode(); }

    // A clip made in code, played by sources whose `clip` is `name`; replaces one of that name.
    void addClip(std::string_view name, const AudioClip& clip);
    // The clip named, read from <content>/sounds/NAME.wav on first use; invalid when there is none.
    ClipId clip(std::string_view name);

    // The gain of everything heard (1: as authored, 0: silence).
    void setMasterVolume(float volume) { device_.setListenerGain(volume); }
    float masterVolume() const { return device_.listenerGain(); }

    void frameEnd() override;

    // Kept by AudioSource while it holds a voice, and by AudioListener while it is enabled; the last
    // enabled listener is the one heard.
    void track(AudioSource& source);
    void untrack(AudioSource& source);
    void addListener(AudioListener& listener);
    void removeListener(AudioListener& listener);

private:
    Engine& engine_;
    AudioDevice device_;
    AudioClipLibrary clips_;
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
};

// The engine's AudioSystem; a silent one is added when there is none yet, so sources always have one.
AudioSystem& audio(Engine& engine);

} // namespace engine
