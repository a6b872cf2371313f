#pragma once
#include "engine/core/Component.h"

#include <array>
#include <vector>

namespace engine {
class UiSlider;
}

namespace lanechase {

class InGameScriptCS;
class ControllerScriptCS;
class MissionsControllerCS;
class GlobalAchievementControllerCS;
class SoundManagerCS;
class PlayerFrontColliderScriptCS;
class PlayerSidesColliderScriptCS;

// The run's bookkeeper for pickups on "Player": coins raise the run's coin count, the two timed
// power-ups (Magnetism widens the coin catch distance, Ghost switches the rider's probes off and the
// "floor" colliders on) run for their duration, shown on the power-up meter of the HUD in use.
class PowerupsMainControllerCS : public engine::Component {
    ENGINE_COMPONENT(PowerupsMainControllerCS)
public:
    enum class PowerUps : int { Magnetism = 0, Ghost = 1, Currency = 2 };
    static constexpr int kPowerUpsCount = 3;
    static constexpr int kTimedCount = kPowerUpsCount - 1;

    void reflect(engine::Fields& f) override;
    void start() override;
    void fixedUpdate() override;

    void collectedPowerup(int index);
    void activatePowerUp(int index);
    void deactivatePowerup(int index);
    // Ends Magnetism only: a running Ghost is left alone.
    void deactivateAllPowerups();
    void PowerupHUDVisual(float fCurrentTime, float fTotalTime);
    bool isPowerupActive() const;
    // False for a kind that is not timed (a coin).
    bool isPowerupActive(PowerUps ePUType) const;
    // Each purchase adds 3 seconds until the scene is reloaded; a coin has no duration to lengthen.
    void upgradePowerup(PowerUps powerupIndex);
    float getMagnetismRadius() const { return fMangetismRadius; }
    int getCurrencyUnits() const { return iCurrencyUnits; }
    int decreaseCurrenceyUnits(int val) { return iCurrencyUnits -= val; }

    engine::Transform* tPlayer = nullptr;
    int iCurrencyUnits = 0;                                       // coins collected in this run
    float fMangetismRadius = 200;                                 // squared-distance catch threshold of coins
    float fMagnetismDefaultRadius = 200;                          // the threshold without Magnetism
    int iPowerupCount = kTimedCount;                              // number of timed power-ups
    std::array<bool, kTimedCount> bPowerupStatus{};               // which timed power-ups are running
    std::array<float, kTimedCount> fPowerupStartTime{};           // game time each one was started
    std::array<float, kTimedCount> fPowerupTotalDuration{10, 10}; // seconds
    InGameScriptCS* hInGameScriptCS = nullptr;
    ControllerScriptCS* hControllerScriptCS = nullptr;
    MissionsControllerCS* hMissionsControllerCS = nullptr;
    GlobalAchievementControllerCS* hGlobalAchievementControllerCS = nullptr;
    SoundManagerCS* hSoundManagerCS = nullptr;
    PlayerFrontColliderScriptCS* hPlayerFrontColliderScriptCS = nullptr;
    PlayerSidesColliderScriptCS* hPlayerSidesColliderScriptCS = nullptr;
    engine::Transform* tHUDPUMeter = nullptr;
    engine::Transform* tHUDPUMeterBar = nullptr;
    // The widget meter: shown and hidden by moving its widget, filled by its value.
    engine::UiSlider* uisHUDPUMeter = nullptr;
    std::vector<engine::GameObject*> floors; // the "floor" objects Ghost switched on
    engine::GameObject* bubble = nullptr;    // shown while Ghost runs
    float iBarLength = 0;                    // last remaining-time fraction shown on the meter

private:
    void findCollaborators();
    void showMeter(bool shown);
    void switchFloors(bool on);

    std::vector<engine::GameObject*> liveFloors_; // scratch for the end of Ghost, sized at start
};

} // namespace lanechase

template <> struct engine::EnumNames<lanechase::PowerupsMainControllerCS::PowerUps> {
    static constexpr std::array<engine::EnumEntry, 3> entries{
        {{"Magnetism", 0}, {"Ghost", 1}, {"Currency", 2}}};
};
