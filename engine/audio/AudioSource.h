#pragma once
#include "engine/audio/Voice.h"
#include "engine/core/Component.h"
#include <glm/vec3.hpp>
#include <string>
#include <string_view>

namespace engine {

class AudioDevice;
class AudioSystem;

// Plays one clip, by name, on its object: a sound effect, a loop or the music. The fields may be
// edited at any time; while it plays, an edit is heard from the end of the frame (setVolume and
// setPitch at once). Whether it is playing follows game time the same way with or without a sound
// device: a one-shot plays for the clip's length divided by its pitch. Disabling it or
// deactivating its object stops it.
class AudioSource : public Component {
    ENGINE_COMPONENT(AudioSource)
public:
    std::string clip;         // content/sounds/<clip>.wav, or a clip added in code under that name
    float volume = 1;         // 0 silent, 1 as recorded
    float pitch = 1;          // playback speed: 2 an octave up in half the time; 0 holds still
    bool loop = false;        // starts over at the end instead of stopping
    bool playOnAwake = false; // plays at creation and each time it is enabled again
    bool mute = false;        // silent while playing on; timing is unchanged
    bool spatial = false;     // heard from its object's world position; else at the listener
                              // (read when it starts playing)

    AudioSource() = default;
    // Copies the settings; the copy is not playing.
    AudioSource(const AudioSource& o);
    ~AudioSource() override;

    void reflect(Fields& f) override;
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // From the clip's start, also when it is already playing or paused. Does nothing while it is
    // disabled or its object inactive.
    void play();
    void stop();
    // Holds its place until unPause; a source that is not playing is left as it is.
    void pause();
    void unPause();
    // Started and neither ended, stopped nor paused.
    bool isPlaying() const;
    bool isPaused() const;
    // Seconds into the clip (held while paused); 0 once stopped or ended.
    float time() const;
    // A different clip stops what is playing; it sounds at the next play.
    void setClip(std::string_view name);
    void setVolume(float v);
    void setPitch(float p);

    // Used by AudioSystem once a frame: applies edited fields and follows the object.
    void sync();
    bool holdsVoice() const;

private:
    AudioSystem& system();
    AudioDevice* device() const;
    float heardVolume() const { return mute ? 0.0f : volume; }
    void release();

    AudioSystem* system_ = nullptr; // found on first use, forgotten when it is destroyed
    Voice voice_;
    // What the voice was last given, so that only edits reach the device.
    float sentVolume_ = 1;
    float sentPitch_ = 1;
    bool sentLoop_ = false;
    glm::vec3 sentPosition_{0};
};

} // namespace engine
