/*
 * Keeps the books for a fixed pool of voice slots and a table of clips, and passes changes on to
 * OpenAL when an output was opened. play claims a free slot and hands out a Voice; later calls go
 * through live, which turns that handle back into its slot, or null once the sound has ended.
 * entry resolves clip ids in the same way. update moves the clocks on and frees finished slots, so
 * without it one-shots would hold their slots until stopped.
 */
#include "engine/audio/AudioDevice.h"
#include "engine/audio/OpenAlOutput.h"
#include <algorithm>
#include <string>

namespace engine {

namespace {

// Raises negative values to 0 and keeps the maximum distance from falling below the minimum: 5 and
// 2 become 5 and 5. A volume above 1 passes unchanged.
VoiceParams sanitized(VoiceParams p) {
    p.volume = std::max(p.volume, 0.0f);
    p.pitch = std::max(p.pitch, 0.0f);
    p.minDistance = std::max(p.minDistance, 0.0f);
    p.maxDistance = std::max(p.maxDistance, p.minDistance);
    return p;
}

} // namespace

// slots_ is sized before the body runs, so voiceCount() is ready for the output; a setting of 0 or
// less still gives one voice. mode_ changes only after a successful open, which is why mode()
// reads Silent after a fallback.
AudioDevice::AudioDevice(AudioSettings settings)
    : report_(std::move(settings.report)), slots_(static_cast<std::size_t>(std::max(settings.voices, 1))) {
    if (settings.mode == AudioMode::Silent) return;
    auto opened = settings.mode == AudioMode::Wave
                      ? OpenAlOutput::openWaveWriter(settings.waveFile, voiceCount())
                      : OpenAlOutput::openDefault(voiceCount());
    if (!opened.output) {
        tell(opened.failure);
        return;
    }
    output_ = std::move(opened.output);
    mode_ = settings.mode;
}

// Defined here, where OpenAlOutput is a complete type, because the unique_ptr in the header cannot
// delete a type that is only declared.
AudioDevice::~AudioDevice() = default;

int AudioDevice::voicesInUse() const {
    return static_cast<int>(
        std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.busy; }));
}

void AudioDevice::update(float dtSeconds) {
    for (std::uint32_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        if (!s.busy) continue;
        s.clock.advance(dtSeconds);
        if (s.clock.finished()) release(i);
    }
}

// Reuses the first vacant entry and keeps its generation. If the clip with id {3, 0} was removed,
// the next one may get {3, 1}, and the old id no longer matches.
ClipId AudioDevice::addClip(const AudioClip& clip) {
    auto it = std::find_if(clips_.begin(), clips_.end(), [](const ClipEntry& c) { return !c.present; });
    if (it == clips_.end()) it = clips_.insert(clips_.end(), ClipEntry{});
    it->present = true;
    it->length = static_cast<double>(clip.frames()) / clip.sampleRate();
    it->buffer = output_ ? output_->addBuffer(clip) : 0;
    return {static_cast<std::uint32_t>(it - clips_.begin()), it->generation};
}

void AudioDevice::removeClip(ClipId clip) {
    if (!entry(clip)) return;
    // Voices go before the buffer, since OpenAL refuses to delete a buffer that is still attached
    // to a source.
    for (std::uint32_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].busy && slots_[i].clip == clip) release(i);
    ClipEntry& c = clips_[clip.index];
    if (output_ && c.buffer) output_->removeBuffer(c.buffer);
    // Raising the generation makes every id handed out for this entry stale; the other fields
    // return to their vacant defaults.
    c = ClipEntry{c.generation + 1};
}

float AudioDevice::clipLength(ClipId clip) const {
    const ClipEntry* c = entry(clip);
    return c ? static_cast<float>(c->length) : 0.0f;
}

Voice AudioDevice::play(ClipId clip, const VoiceParams& params) {
    const ClipEntry* c = entry(clip);
    // Tested before the search for a slot, so an unknown or empty clip neither takes a voice nor
    // counts as a dropped sound.
    if (!c || c->length <= 0.0) return {};
    const auto free = std::find_if(slots_.begin(), slots_.end(), [](const Slot& s) { return !s.busy; });
    if (free == slots_.end()) {
        if (!droppedReported_)
            tell("audio: all " + std::to_string(slots_.size()) + " voices are busy, a sound was dropped");
        // Never reset, so a crowded scene writes one line in the device's lifetime and not one for
        // each lost sound.
        droppedReported_ = true;
        return {};
    }
    const VoiceParams p = sanitized(params);
    const auto index = static_cast<std::uint32_t>(free - slots_.begin());
    // A new generation for each start cuts off handles to the sound that used this slot before.
    free->generation++;
    free->busy = true;
    free->positional = p.positional;
    free->clip = clip;
    free->clock = VoiceClock(c->length, p.pitch, p.loop);
    if (output_ && c->buffer) output_->start(index, c->buffer, p);
    return {index, free->generation};
}

void AudioDevice::stop(Voice voice) {
    if (live(voice)) release(voice.slot);
}

void AudioDevice::stopAll() {
    for (std::uint32_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].busy) release(i);
}

void AudioDevice::pause(Voice voice) {
    Slot* s = live(voice);
    // A second pause changes nothing, and a voice that has ended gives null here.
    if (!s || s->clock.paused()) return;
    s->clock.setPaused(true);
    if (output_) output_->pause(voice.slot);
}

void AudioDevice::resume(Voice voice) {
    Slot* s = live(voice);
    if (!s || !s->clock.paused()) return;
    s->clock.setPaused(false);
    if (output_) output_->resume(voice.slot);
}

bool AudioDevice::isPlaying(Voice voice) const {
    const Slot* s = live(voice);
    return s && !s->clock.paused();
}

bool AudioDevice::isPaused(Voice voice) const {
    const Slot* s = live(voice);
    return s && s->clock.paused();
}

float AudioDevice::time(Voice voice) const {
    const Slot* s = live(voice);
    return s ? static_cast<float>(s->clock.position()) : 0.0f;
}

// The clock has no use for volume, so without an output there is nothing to update.
void AudioDevice::setVolume(Voice voice, float volume) {
    if (live(voice) && output_) output_->setVolume(voice.slot, std::max(volume, 0.0f));
}

void AudioDevice::setPitch(Voice voice, float pitch) {
    Slot* s = live(voice);
    if (!s) return;
    s->clock.setPitch(pitch);
    if (output_) output_->setPitch(voice.slot, std::max(pitch, 0.0f));
}

void AudioDevice::setLooping(Voice voice, bool loop) {
    Slot* s = live(voice);
    if (!s) return;
    s->clock.setLoop(loop);
    if (output_) output_->setLooping(voice.slot, loop);
}

void AudioDevice::setPosition(Voice voice, glm::vec3 position) {
    const Slot* s = live(voice);
    if (s && s->positional && output_) output_->setPosition(voice.slot, position);
}

void AudioDevice::setListenerGain(float gain) {
    listenerGain_ = std::max(gain, 0.0f);
    if (output_) output_->setListenerGain(listenerGain_);
}

void AudioDevice::setListenerPosition(glm::vec3 position) {
    // Kept here too, so listenerPosition() answers without an output.
    listenerPosition_ = position;
    if (output_) output_->setListenerPosition(position);
}

void AudioDevice::setListenerOrientation(glm::vec3 forward, glm::vec3 up) {
    if (output_) output_->setListenerOrientation(forward, up);
}

// A handle is good only while its slot is busy with the same generation. If slot 5 was started as
// generation 7 and later reused as 8, the Voice {5, 7} gives null and cannot stop the newer sound.
AudioDevice::Slot* AudioDevice::live(Voice voice) {
    if (voice.slot >= slots_.size()) return nullptr;
    Slot& s = slots_[voice.slot];
    return s.busy && s.generation == voice.generation ? &s : nullptr;
}

const AudioDevice::Slot* AudioDevice::live(Voice voice) const {
    // The cast changes nothing in the device, because the other overload only reads.
    return const_cast<AudioDevice*>(this)->live(voice);
}

const AudioDevice::ClipEntry* AudioDevice::entry(ClipId clip) const {
    if (clip.index >= clips_.size()) return nullptr;
    const ClipEntry& c = clips_[clip.index];
    return c.present && c.generation == clip.generation ? &c : nullptr;
}

// Leaves the generation alone: a slot that is not busy already fails live, and the next play
// raises it. The output is stopped even when the clock ended the voice, because the hardware may
// still be sounding.
void AudioDevice::release(std::uint32_t slot) {
    slots_[slot].busy = false;
    if (output_) output_->stop(slot);
}

void AudioDevice::tell(std::string_view line) const {
    if (report_) report_(line);
}

} // namespace engine
