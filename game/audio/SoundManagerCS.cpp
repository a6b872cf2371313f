/*
 * Plays and stops the game's sounds through rows of audio sources, one row per category, indexed
 * by the category's enum. Footsteps are driven by state: a routine samples at the end of each
 * frame whether the runner is on the ground, and fixedUpdate() turns changes of that flag into
 * play and stop calls. Music is handled apart from the effects, with its own switch and with
 * pausing in place of stopping.
 */
#include "game/audio/SoundManagerCS.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/run/InGameScriptCS.h"
#include "game/runner/ControllerScriptCS.h"

namespace lanechase {

namespace {

using engine::AudioSource;

// A row shorter than its category, or an empty slot, is a fault of the scene; the sound it would
// hold stays silent rather than bringing the game down.
AudioSource* slot(const std::vector<AudioSource*>& row, std::size_t index) {
    return index < row.size() ? row[index] : nullptr;
}

// The enumerator's value is the position in the row, so reordering an enum means reordering the
// scene's sources to match.
template <class E> std::size_t indexOf(E sound) {
    return static_cast<std::size_t>(sound);
}

void play(AudioSource* s) {
    if (s) s->play();
}

void stop(AudioSource* s) {
    if (s) s->stop();
}

bool playing(AudioSource* s) {
    return s && s->isPlaying();
}

// Stops the first `count` sources of a row: as many as the category has sounds.
void stopFirst(const std::vector<AudioSource*>& row, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) stop(slot(row, i));
}

} // namespace

void SoundManagerCS::reflect(engine::Fields& f) {
    using engine::Access;
    f("asCharacterSounds", asCharacterSounds, Access::Public);
    f("asPowerupSounds", asPowerupSounds, Access::Public);
    f("asMenuSounds", asMenuSounds, Access::Public);
    f("asMusic", asMusic, Access::Public);
    f("asEnemySounds", asEnemySounds, Access::Public);
    f("bSoundEnabled", bSoundEnabled, Access::Private);
    f("bMusicEnabled", bMusicEnabled, Access::Private);
    f("hInGameScriptCS", hInGameScriptCS, Access::Private);
    f("hControllerScriptCS", hControllerScriptCS, Access::Private);
    f("bPlayFootsteps", bPlayFootsteps, Access::Private);
    f("bFootstepsPlaying", bFootstepsPlaying, Access::Private);
}

void SoundManagerCS::start() {
    if (engine::GameObject* player = scene().find("Player")) {
        hControllerScriptCS = player->getComponent<ControllerScriptCS>();
        hInGameScriptCS = player->getComponent<InGameScriptCS>();
    }
    // Leaves the music row alone, which is why the music is set separately next.
    stopAllSounds();
    if (bMusicEnabled)
        play(slot(asMusic, 0));
    else
        stop(slot(asMusic, 0));
    startRoutine(toggleFootStepsSound(), "toggleFootStepsSound");
}

void SoundManagerCS::fixedUpdate() {
    if (hInGameScriptCS && hInGameScriptCS->isGamePaused()) stopSound(CharacterSounds::Footsteps);
    AudioSource* steps = footsteps();
    if (bPlayFootsteps) {
        // The pitch follows the running speed on every step: a speed of 3 plays at normal pitch, 6
        // at double.
        if (steps && hControllerScriptCS)
            steps->setPitch(hControllerScriptCS->getCurrentForwardSpeed() / 3.0f);
        // Acts only on a change, so play() is called once when the steps begin and not on every
        // fixed step. The flag is set even with sound off.
        if (!bFootstepsPlaying) {
            if (bSoundEnabled) play(steps);
            bFootstepsPlaying = true;
        }
    } else if (bFootstepsPlaying) {
        if (bSoundEnabled) stop(steps);
        bFootstepsPlaying = false;
    }
}

// Runs for the life of the routine; the wait hands control back once per frame, and without it the
// loop would never return. While the component is disabled the last value is kept.
engine::Routine SoundManagerCS::toggleFootStepsSound() {
    for (;;) {
        co_await engine::WaitForEndOfFrame{};
        if (enabled() && hControllerScriptCS) bPlayFootsteps = !hControllerScriptCS->isInAir();
    }
}

engine::AudioSource* SoundManagerCS::footsteps() const {
    return slot(asCharacterSounds, indexOf(CharacterSounds::Footsteps));
}

void SoundManagerCS::playSound(CharacterSounds sound) {
    if (bSoundEnabled) play(slot(asCharacterSounds, indexOf(sound)));
}

void SoundManagerCS::playSound(PowerupSounds sound) {
    if (bSoundEnabled) play(slot(asPowerupSounds, indexOf(sound)));
}

void SoundManagerCS::playSound(MenuSounds sound) {
    if (bSoundEnabled) play(slot(asMenuSounds, indexOf(sound)));
}

void SoundManagerCS::playSound(EnemySounds sound) {
    AudioSource* s = slot(asEnemySounds, indexOf(sound));
    // Unlike the other overloads, this one ignores a request while the sound is still playing, so
    // repeated triggers do not call play() again.
    if (bSoundEnabled && !playing(s)) play(s);
}

// Stopping does not depend on bSoundEnabled, so a sound already running can be silenced even with
// effects switched off.
void SoundManagerCS::stopSound(CharacterSounds sound) {
    stop(slot(asCharacterSounds, indexOf(sound)));
}
void SoundManagerCS::stopSound(PowerupSounds sound) {
    stop(slot(asPowerupSounds, indexOf(sound)));
}
void SoundManagerCS::stopSound(MenuSounds sound) {
    stop(slot(asMenuSounds, indexOf(sound)));
}
void SoundManagerCS::stopSound(EnemySounds sound) {
    stop(slot(asEnemySounds, indexOf(sound)));
}

// A missing source reports false, the same as a silent one.
bool SoundManagerCS::isPlaying(CharacterSounds sound) const {
    return playing(slot(asCharacterSounds, indexOf(sound)));
}
bool SoundManagerCS::isPlaying(PowerupSounds sound) const {
    return playing(slot(asPowerupSounds, indexOf(sound)));
}
bool SoundManagerCS::isPlaying(MenuSounds sound) const {
    return playing(slot(asMenuSounds, indexOf(sound)));
}
bool SoundManagerCS::isPlaying(EnemySounds sound) const {
    return playing(slot(asEnemySounds, indexOf(sound)));
}

// Sources beyond a category's count are not touched, and short rows are harmless because slot()
// yields null for them.
void SoundManagerCS::stopAllSounds() {
    stopFirst(asCharacterSounds, kCharacterSounds);
    stopFirst(asPowerupSounds, kPowerupSounds);
    stopFirst(asMenuSounds, kMenuSounds);
    stopFirst(asEnemySounds, kEnemySounds);
    // Cleared so that the next fixedUpdate() starts the steps again if the runner is on the
    // ground.
    bFootstepsPlaying = false;
}

void SoundManagerCS::toggleMusicEnabled(bool state) {
    // Stored before the source is looked up, so the choice is kept even when the scene has no
    // music.
    bMusicEnabled = state;
    AudioSource* music = slot(asMusic, 0);
    if (!music) return;
    if (!state)
        music->pause();
    else if (music->isPaused())
        music->unPause();
    else if (!music->isPlaying())
        music->play();
}

} // namespace lanechase
