/*
 * Joins the device, the clip library and the components of one engine. Sources enter the list when
 * they start a voice and listeners when they are enabled; both are held as plain pointers, so
 * components must take themselves off before they die. frameEnd passes the frame's final state to
 * the device and then drops the sources that have fallen silent.
 */
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include <algorithm>

namespace engine {

namespace {

// Only a reservation: a fifth listener makes the list grow.
constexpr std::size_t kListenerSlots = 4;

AudioSettings settingsFor(Engine& engine, AudioMode mode, std::filesystem::path waveFile) {
    return AudioSettings{.mode = mode,
                         .waveFile = std::move(waveFile),
                         .report = [&log = engine.log()](std::string_view line) { log.write(line); }};
}

} // namespace

AudioSystem::AudioSystem(Engine& engine)
    : AudioSystem(engine, engine.app().isHeadless() ? AudioMode::Silent : AudioMode::Default) {}

AudioSystem::AudioSystem(Engine& engine, AudioMode mode, std::filesystem::path waveFile)
    : engine_(engine), device_(settingsFor(engine, mode, std::move(waveFile))),
      clips_(device_, [&log = engine.log()](std::string_view line) { log.write(line); }) {
    // A source is tracked only while it holds a voice, so these never grow during play.
    sources_.reserve(static_cast<std::size_t>(device_.voiceCount()));
    listeners_.reserve(kListenerSlots);
}

AudioSystem::~AudioSystem() = default;

void AudioSystem::addClip(std::string_view name, const AudioClip& clip) {
    clips_.add(name, clip);
}

ClipId AudioSystem::clip(std::string_view name) {
    return clips_.find(name, engine_.app().contentDir());
}

void AudioSystem::frameEnd() {
    if (!listeners_.empty()) {
        // The last entry is the listener enabled last; when it is removed, the one before it takes
        // over.
        const Transform& t = listeners_.back()->transform();
        device_.setListenerPosition(t.position());
        device_.setListenerOrientation(t.forward(), t.up());
    }
    // Edits go out before the clocks move, so a new pitch or loop setting already counts for this
    // frame's delta.
    for (AudioSource* s : sources_) s->sync();
    device_.update(engine_.time().deltaTime);
    // Paused sources stay, because holdsVoice counts them and they must still follow edits.
    std::erase_if(sources_, [](AudioSource* s) { return !s->holdsVoice(); });
}

void AudioSystem::track(AudioSource& source) {
    // A source restarted while it plays is already listed and must not be synced twice.
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
}

void AudioSystem::untrack(AudioSource& source) {
    std::erase(sources_, &source);
}

void AudioSystem::addListener(AudioListener& listener) {
    // Removing it first avoids a duplicate and moves a listener that is added again to the end,
    // where it is heard.
    removeListener(listener);
    listeners_.push_back(&listener);
}

void AudioSystem::removeListener(AudioListener& listener) {
    std::erase(listeners_, &listener);
}

// Creates a silent system when the engine has none, so components work without any audio setup. An
// audible one has to be added before the first call, because later calls find the silent one.
AudioSystem& audio(Engine& engine) {
    if (auto* found = engine.findSystem<AudioSystem>()) return *found;
    return static_cast<AudioSystem&>(
        engine.addSystem(std::make_unique<AudioSystem>(engine, AudioMode::Silent)));
}

} // namespace engine
