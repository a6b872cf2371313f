#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <array>
#include <cstddef>
#include <vector>

namespace engine {
class AudioSource;
}

namespace lanechase {

class InGameScriptCS;
class ControllerScriptCS;

// The game's sound effects and music on "SoundManager": one row of audio sources per category,
// played and stopped by category value, two switches that last until the game closes, and the
// running-footsteps loop, whose pitch follows the rider's forward speed.
class SoundManagerCS : public engine::Component {
    ENGINE_COMPONENT(SoundManagerCS)
public:
    enum class CharacterSounds : int { Footsteps = 0, JumpLand = 1, strafe = 2 };
    enum class PowerupSounds : int { CurrencyCollection = 0, PowerupCollection = 1 };
    enum class MenuSounds : int { ButtonTap = 0 };
    enum class EnemySounds : int { TiresSqueal = 0, Siren = 1 };

    std::vector<engine::AudioSource*> asCharacterSounds; // indexed by CharacterSounds
    std::vector<engine::AudioSource*> asPowerupSounds;   // indexed by PowerupSounds
    std::vector<engine::AudioSource*> asMenuSounds;      // indexed by MenuSounds
    std::vector<engine::AudioSource*> asMusic;           // only the first is played
    std::vector<engine::AudioSource*> asEnemySounds;     // indexed by EnemySounds

    void reflect(engine::Fields& f) override;
    void start() override;
    void fixedUpdate() override;

    // Effects restart when already playing; nothing sounds while effects are switched off.
    void playSound(CharacterSounds sound);
    void playSound(PowerupSounds sound);
    void playSound(MenuSounds sound);
    // A playing enemy sound carries on undisturbed.
    void playSound(EnemySounds sound);
    // Stopping works whatever the effects switch says.
    void stopSound(CharacterSounds sound);
    void stopSound(PowerupSounds sound);
    void stopSound(MenuSounds sound);
    void stopSound(EnemySounds sound);
    bool isPlaying(CharacterSounds sound) const;
    bool isPlaying(PowerupSounds sound) const;
    bool isPlaying(MenuSounds sound) const;
    bool isPlaying(EnemySounds sound) const;
    // Every effect stops; the music plays on.
    void stopAllSounds();
    // Sounds already playing carry on either way.
    void toggleSoundEnabled(bool state) { bSoundEnabled = state; }
    // Off pauses the music, on resumes it.
    void toggleMusicEnabled(bool state);
    bool isSoundEnabled() const { return bSoundEnabled; }
    bool isMusicEnabled() const { return bMusicEnabled; }
    // While off, the footsteps loop is left alone.
    void toggleScriptState(bool state) { setEnabled(state); }
    // Once a frame, at its end: footsteps are due while the rider is on the ground.
    engine::Routine toggleFootStepsSound();

private:
    static constexpr std::size_t kCharacterSounds = 3;
    static constexpr std::size_t kPowerupSounds = 2;
    static constexpr std::size_t kMenuSounds = 1;
    static constexpr std::size_t kEnemySounds = 2;

    engine::AudioSource* footsteps() const;

    bool bSoundEnabled = true; // effects switch, not stored
    bool bMusicEnabled = true; // music switch, not stored
    InGameScriptCS* hInGameScriptCS = nullptr;
    ControllerScriptCS* hControllerScriptCS = nullptr;
    bool bPlayFootsteps = false;    // the rider was on the ground at the end of the last frame
    bool bFootstepsPlaying = false; // started by the loop and not stopped since
};

} // namespace lanechase

template <> struct engine::EnumNames<lanechase::SoundManagerCS::CharacterSounds> {
    static constexpr std::array<engine::EnumEntry, 3> entries{
        {{"Footsteps", 0}, {"JumpLand", 1}, {"strafe", 2}}};
};
template <> struct engine::EnumNames<lanechase::SoundManagerCS::PowerupSounds> {
    static constexpr std::array<engine::EnumEntry, 2> entries{
        {{"CurrencyCollection", 0}, {"PowerupCollection", 1}}};
};
template <> struct engine::EnumNames<lanechase::SoundManagerCS::MenuSounds> {
    static constexpr std::array<engine::EnumEntry, 1> entries{{{"ButtonTap", 0}}};
};
template <> struct engine::EnumNames<lanechase::SoundManagerCS::EnemySounds> {
    static constexpr std::array<engine::EnumEntry, 2> entries{{{"TiresSqueal", 0}, {"Siren", 1}}};
};
