/*
 * Turns the component's public fields into calls on one device voice. play starts the voice and
 * has the system track the source, whose sync then runs each frame and sends only the fields that
 * differ from the sent values. stop and release undo this. The system pointer is set on first use,
 * and until then pausing and the queries do nothing or answer as not playing.
 */
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

// voice_ and system_ are left at their defaults, so two sources never control the same voice.
AudioSource::AudioSource(const AudioSource& o)
    : Component(o), clip(o.clip), volume(o.volume), pitch(o.pitch), loop(o.loop), playOnAwake(o.playOnAwake),
      mute(o.mute), spatial(o.spatial) {}

// Has no effect after onDestroy, which has already cleared system_.
AudioSource::~AudioSource() {
    release();
}

void AudioSource::reflect(Fields& f) {
    f("clip", clip);
    f("volume", volume);
    f("pitch", pitch);
    f("loop", loop);
    f("playOnAwake", playOnAwake);
    f("mute", mute);
    f("spatial", spatial);
}

void AudioSource::awake() {
    // Reading the file now keeps disk access out of play and tells a missing sound at load time.
    system().clip(clip);
}

void AudioSource::onEnable() {
    if (playOnAwake) play();
}

void AudioSource::onDisable() {
    stop();
}

void AudioSource::onDestroy() {
    release();
}

AudioSystem& AudioSource::system() {
    if (!system_) system_ = &audio(engine());
    return *system_;
}

// Unlike system(), this never looks up or creates an audio system, so a query has no side effects.
AudioDevice* AudioSource::device() const {
    return system_ ? &system_->device() : nullptr;
}

void AudioSource::play() {
    if (!isActiveAndEnabled() || !gameObject().scene()) return;
    AudioSystem& sys = system();
    AudioDevice& dev = sys.device();
    // Stopping first frees this source's own slot, so a restart works even when the other voices
    // are all busy.
    dev.stop(voice_);
    // Recording what the voice starts with keeps the next sync from sending the same values again.
    sentVolume_ = heardVolume();
    sentPitch_ = pitch;
    sentLoop_ = loop;
    sentPosition_ = transform().position();
    voice_ = dev.play(sys.clip(clip), VoiceParams{.volume = sentVolume_,
                                                  .pitch = sentPitch_,
                                                  .loop = sentLoop_,
                                                  .positional = spatial,
                                                  .position = sentPosition_});
    // play fails for a missing clip or a full pool. The source may still be tracked from its
    // earlier voice, so it is taken off then.
    if (dev.isPlaying(voice_))
        sys.track(*this);
    else
        sys.untrack(*this);
}

void AudioSource::stop() {
    if (!system_) return;
    system_->device().stop(voice_);
    system_->untrack(*this);
    voice_ = {};
}

void AudioSource::pause() {
    if (AudioDevice* dev = device()) dev->pause(voice_);
}

void AudioSource::unPause() {
    if (AudioDevice* dev = device()) dev->resume(voice_);
}

bool AudioSource::isPlaying() const {
    const AudioDevice* dev = device();
    return dev && dev->isPlaying(voice_);
}

bool AudioSource::isPaused() const {
    const AudioDevice* dev = device();
    return dev && dev->isPaused(voice_);
}

bool AudioSource::holdsVoice() const {
    return isPlaying() || isPaused();
}

float AudioSource::time() const {
    const AudioDevice* dev = device();
    return dev ? dev->time(voice_) : 0.0f;
}

void AudioSource::setClip(std::string_view name) {
    // Setting the same name again lets the current sound play on.
    if (clip == name) return;
    stop();
    clip = name;
}

void AudioSource::setVolume(float v) {
    volume = v;
    sync();
}

void AudioSource::setPitch(float p) {
    pitch = p;
    sync();
}

void AudioSource::sync() {
    AudioDevice* dev = device();
    if (!dev || !holdsVoice()) return;
    // Comparing the heard volume covers mute as well: at volume 0.8, muting sends 0 and unmuting
    // sends 0.8.
    if (heardVolume() != sentVolume_) dev->setVolume(voice_, sentVolume_ = heardVolume());
    if (pitch != sentPitch_) dev->setPitch(voice_, sentPitch_ = pitch);
    if (loop != sentLoop_) dev->setLooping(voice_, sentLoop_ = loop);
    // A voice started without spatial ignores positions in the device, so turning the field on
    // takes effect at the next play.
    if (spatial) {
        const glm::vec3 p = transform().position();
        if (p != sentPosition_) dev->setPosition(voice_, sentPosition_ = p);
    }
}

void AudioSource::release() {
    // stop needs system_ to reach the voice, so the pointer is cleared after it.
    stop();
    system_ = nullptr;
}

} // namespace engine
