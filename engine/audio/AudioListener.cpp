/*
 * Keeps the listener on the audio system's list from enable until disable or destruction, so no
 * dangling pointer stays there.
 */
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"

namespace engine {

AudioListener::~AudioListener() {
    if (system_) system_->removeListener(*this);
}

void AudioListener::onEnable() {
    system_ = &audio(engine());
    system_->addListener(*this);
}

void AudioListener::onDisable() {
    if (system_) system_->removeListener(*this);
    system_ = nullptr;
}

} // namespace engine
