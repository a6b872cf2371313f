/*
 * Counts the coins of a run and times its power-ups. A pickup calls collectedPowerup(), which
 * either adds a coin or stamps a start time and calls activatePowerUp(); fixedUpdate() then drains
 * the meter and calls deactivatePowerup() when the duration is used up. Status, start time and
 * duration sit in parallel arrays under the same power-up index. Waiting coins read
 * fMangetismRadius, so Magnetism works simply by changing that value. All power-ups share a single
 * meter, in either a 3D or a widget form.
 */
#include "game/pickups/PowerupsMainControllerCS.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiWidget.h"
#include "game/audio/SoundManagerCS.h"
#include "game/progression/GlobalAchievementControllerCS.h"
#include "game/progression/MissionsControllerCS.h"
#include "game/run/InGameScriptCS.h"
#include "game/runner/ControllerScriptCS.h"
#include "game/runner/PlayerFrontColliderScriptCS.h"
#include "game/runner/PlayerSidesColliderScriptCS.h"

#include <algorithm>
#include <string_view>

namespace lanechase {

namespace {

constexpr float kMagnetismExtra = 2300; // 2500 in all: a catch distance of 50 units
constexpr float kDefaultDuration = 10;  // seconds, in every new scene
constexpr float kUpgradeSeconds = 3;    // added by each purchase
constexpr float kMeterShownY = -88.6f;  // local height of the 3D meter group while shown
constexpr float kMeterHiddenY = 1000;   // and while hidden
constexpr float kMeterStartDrop = 100;  // the 3D meter is moved this far down at start
constexpr std::size_t kFloorsReserve = 64;

// Checked before indexing the per-power-up arrays, because at() would turn a negative index into a
// huge unsigned one.
bool isTimed(int index) {
    return index >= 0 && index < PowerupsMainControllerCS::kTimedCount;
}

std::size_t at(int index) {
    return static_cast<std::size_t>(index);
}

void setLocalY(engine::Transform& t, float y) {
    glm::vec3 p = t.localPosition();
    p.y = y;
    t.setLocalPosition(p);
}

// The widget layout puts a widget's transform where its widget position says every frame, so the
// widget meter is moved through that position (its transform only when it has no widget).
void placeWidgetMeter(engine::UiSlider& meter, float y) {
    if (auto* w = meter.getComponent<engine::UiWidget>())
        w->position = {0, y};
    else
        meter.transform().setLocalPosition({0, y, 0});
}

} // namespace

void PowerupsMainControllerCS::reflect(engine::Fields& f) {
    using engine::Access;
    f("tPlayer", tPlayer, Access::Private);
    f("iCurrencyUnits", iCurrencyUnits, Access::Private);
    f("fMangetismRadius", fMangetismRadius, Access::Private);
    f("fMagnetismDefaultRadius", fMagnetismDefaultRadius, Access::Private);
    f("iPowerupCount", iPowerupCount, Access::Private);
    f("bPowerupStatus", bPowerupStatus, Access::Private);
    f("fPowerupStartTime", fPowerupStartTime, Access::Private);
    f("fPowerupTotalDuration", fPowerupTotalDuration, Access::Private);
    f("hInGameScriptCS", hInGameScriptCS, Access::Private);
    f("hControllerScriptCS", hControllerScriptCS, Access::Private);
    f("hMissionsControllerCS", hMissionsControllerCS, Access::Private);
    f("hGlobalAchievementControllerCS", hGlobalAchievementControllerCS, Access::Private);
    f("hSoundManagerCS", hSoundManagerCS, Access::Private);
    f("hPlayerFrontColliderScriptCS", hPlayerFrontColliderScriptCS, Access::Private);
    f("hPlayerSidesColliderScriptCS", hPlayerSidesColliderScriptCS, Access::Private);
    f("tHUDPUMeter", tHUDPUMeter, Access::Private);
    f("tHUDPUMeterBar", tHUDPUMeterBar, Access::Private);
    f("uisHUDPUMeter", uisHUDPUMeter, Access::Private);
    f("floors", floors);
    f("bubble", bubble);
    f("iBarLength", iBarLength, Access::Private);
}

void PowerupsMainControllerCS::start() {
    iPowerupCount = kTimedCount;
    bPowerupStatus.fill(false);
    fPowerupStartTime.fill(0);
    tPlayer = &transform();
    findCollaborators();
    // The 3D meter is shifted relative to its authored height, but showMeter() later sets absolute
    // heights, so the shift matters only until the first power-up.
    if (tHUDPUMeter) {
        const glm::vec3 p = tHUDPUMeter->localPosition();
        tHUDPUMeter->setLocalPosition({p.x, p.y - kMeterStartDrop, p.z});
    } else if (uisHUDPUMeter) {
        placeWidgetMeter(*uisHUDPUMeter, kMeterHiddenY);
    }
    fMagnetismDefaultRadius = 200;
    iCurrencyUnits = 0;
    // A squared distance, as the pickups compare it: 200 is a reach of about 14 units.
    fMangetismRadius = 200;
    fPowerupTotalDuration.fill(kDefaultDuration);
    // Reserving both lists here lets a Ghost start or end without allocating for up to 64 floors.
    floors.reserve(kFloorsReserve);
    liveFloors_.reserve(kFloorsReserve);
}

void PowerupsMainControllerCS::findCollaborators() {
    engine::Scene& s = scene();
    // Scenes without one of these (test rigs, partial scenes) simply run without it.
    const auto object = [&](std::string_view path) { return s.find(path); };
    // These four are expected on the same object as this component; the sound manager and the two
    // colliders are looked up by name in the scene.
    hInGameScriptCS = getComponent<InGameScriptCS>();
    hControllerScriptCS = getComponent<ControllerScriptCS>();
    hMissionsControllerCS = getComponent<MissionsControllerCS>();
    hGlobalAchievementControllerCS = getComponent<GlobalAchievementControllerCS>();
    if (engine::GameObject* o = object("SoundManager")) hSoundManagerCS = o->getComponent<SoundManagerCS>();
    if (engine::GameObject* o = object("PlayerFrontCollider"))
        hPlayerFrontColliderScriptCS = o->getComponent<PlayerFrontColliderScriptCS>();
    if (engine::GameObject* o = object("PlayerSidesCollider"))
        hPlayerSidesColliderScriptCS = o->getComponent<PlayerSidesColliderScriptCS>();
    // Without an InGameScriptCS the presence of "MenuGroup" decides which interface is in use.
    // Only one kind of meter is looked up, and the meter code below tests the 3D one first.
    const bool custom =
        hInGameScriptCS ? hInGameScriptCS->isCustomMenuEnabled() : s.find("MenuGroup") != nullptr;
    if (custom) {
        if (engine::GameObject* o = object("HUDMainGroup/HUDPUMeter")) tHUDPUMeter = &o->transform();
        if (engine::GameObject* o = object("HUDMainGroup/HUDPUMeter/HUD_PU_Meter_Bar_Parent"))
            tHUDPUMeterBar = &o->transform();
    } else if (engine::GameObject* o =
                   object("UI Root (2D)/Camera/Anchor/HUDGroup/PowerupMeter/Progress Bar")) {
        uisHUDPUMeter = o->getComponent<engine::UiSlider>();
    }
}

void PowerupsMainControllerCS::fixedUpdate() {
    const engine::Time& t = engine().time();
    const bool paused = hInGameScriptCS && hInGameScriptCS->isGamePaused();
    for (int i = 0; i < iPowerupCount; ++i) {
        if (!bPowerupStatus[at(i)]) continue;
        if (paused) {
            // Paused time does not count against a running power-up.
            fPowerupStartTime[at(i)] += t.deltaTime;
            continue;
        }
        // A power-up started at 12 s and paused for 3 s has its start moved to 15, so at 20 s it
        // has used 5 seconds, not 8.
        const float elapsed = t.time - fPowerupStartTime[at(i)];
        // With two power-ups running, both write the same bar within a tick, and the one with the
        // higher index is what remains visible.
        PowerupHUDVisual(elapsed, fPowerupTotalDuration[at(i)]);
        if (fPowerupTotalDuration[at(i)] <= elapsed) deactivatePowerup(i);
    }
}

void PowerupsMainControllerCS::collectedPowerup(int index) {
    // Coins are handled first and return, so they never touch the timers or the meter.
    if (index == static_cast<int>(PowerUps::Currency)) {
        ++iCurrencyUnits;
        // Writes the whole count after each coin, not an increment, so the stored value follows
        // iCurrencyUnits.
        engine().store().setInt("coins", iCurrencyUnits);
        if (hSoundManagerCS) hSoundManagerCS->playSound(SoundManagerCS::PowerupSounds::CurrencyCollection);
        if (hMissionsControllerCS)
            hMissionsControllerCS->incrementMissionCount(MissionsControllerCS::MissionTypes::Currency);
        if (hGlobalAchievementControllerCS)
            hGlobalAchievementControllerCS->incrementAchievementCount(
                GlobalAchievementControllerCS::GlobalAchievementTypes::Currency);
        return;
    }
    // An index outside the timed range is dropped before it can count towards missions or
    // achievements.
    if (!isTimed(index)) return;
    // A second pickup of a running power-up restarts its time; durations do not add up.
    fPowerupStartTime[at(index)] = engine().time().time;
    activatePowerUp(index);
    if (hMissionsControllerCS)
        hMissionsControllerCS->incrementMissionCount(MissionsControllerCS::MissionTypes::Powerups);
    if (hGlobalAchievementControllerCS)
        hGlobalAchievementControllerCS->incrementAchievementCount(
            GlobalAchievementControllerCS::GlobalAchievementTypes::Powerups);
}

// Does not set the start time; the caller must do that first, as collectedPowerup() does. With a
// start time still 0 at 30 s of game time, the next fixedUpdate() would see 30 seconds elapsed
// against a duration of 10 and end the power-up at once.
void PowerupsMainControllerCS::activatePowerUp(int index) {
    if (!isTimed(index)) return;
    showMeter(true);
    bPowerupStatus[at(index)] = true;
    if (index == static_cast<int>(PowerUps::Magnetism)) {
        // Computed from the default radius rather than added to the current one, so a second
        // Magnetism pickup leaves it at 2500 instead of stacking.
        fMangetismRadius = fMagnetismDefaultRadius + kMagnetismExtra;
    } else if (index == static_cast<int>(PowerUps::Ghost)) {
        if (hPlayerFrontColliderScriptCS) hPlayerFrontColliderScriptCS->deactivateCollider();
        if (hPlayerSidesColliderScriptCS) hPlayerSidesColliderScriptCS->deactivateCollider();
        // Rebuilds the list on every activation, so a second Ghost pickup also covers floors laid
        // since the first. Floors added after this point are not switched on.
        floors.clear();
        scene().findAllWithTag("floor", floors);
        switchFloors(true);
        if (bubble) bubble->setActive(true);
    }
}

// Does not check that the power-up is running: for an idle Ghost it would still hide the meter and
// switch the runner's colliders on. deactivateAllPowerups() therefore tests the status first.
void PowerupsMainControllerCS::deactivatePowerup(int index) {
    if (!isTimed(index)) return;
    // The meter goes even if the other power-up is still running.
    showMeter(false);
    bPowerupStatus[at(index)] = false;
    if (index == static_cast<int>(PowerUps::Magnetism)) {
        fMangetismRadius = fMagnetismDefaultRadius;
    } else if (index == static_cast<int>(PowerUps::Ghost)) {
        if (hPlayerFrontColliderScriptCS) hPlayerFrontColliderScriptCS->activateCollider();
        if (hPlayerSidesColliderScriptCS) hPlayerSidesColliderScriptCS->activateCollider();
        // Must come before the clear below, because switchFloors() walks this list to find the
        // colliders to turn off.
        switchFloors(false);
        floors.clear();
        if (bubble) bubble->setActive(false);
    }
}

void PowerupsMainControllerCS::switchFloors(bool on) {
    // Patches laid behind the rider are destroyed while Ghost runs: only floors still in the scene
    // are touched when it ends.
    if (!on) {
        liveFloors_.clear();
        scene().findAllWithTag("floor", liveFloors_);
    }
    for (engine::GameObject* floor : floors) {
        // Compares pointer values only, so an entry whose floor was destroyed is skipped before
        // anything is read through it. When switching on, the list has just been gathered and
        // needs no such test.
        if (!on && std::ranges::find(liveFloors_, floor) == liveFloors_.end()) continue;
        if (engine::Collider* c = floor->getComponent<engine::Collider>()) c->setEnabled(on);
    }
}

void PowerupsMainControllerCS::deactivateAllPowerups() {
    for (int i = 0; i < kPowerUpsCount - 2; ++i)
        if (bPowerupStatus[at(i)]) deactivatePowerup(i);
}

// Sets the same height however often it is called, so repeated pickups do not move the meter
// further. With neither meter found it does nothing.
void PowerupsMainControllerCS::showMeter(bool shown) {
    if (tHUDPUMeter)
        setLocalY(*tHUDPUMeter, shown ? kMeterShownY : kMeterHiddenY);
    else if (uisHUDPUMeter)
        placeWidgetMeter(*uisHUDPUMeter, shown ? 0 : kMeterHiddenY);
}

void PowerupsMainControllerCS::PowerupHUDVisual(float fCurrentTime, float fTotalTime) {
    // On the tick a power-up starts, the elapsed time can be 0 and the bar keeps its previous
    // length until the next one.
    if (fCurrentTime <= 0) return;
    // The share of time left: 2.5 s into a 10 s power-up gives 0.75, used as the x scale of the 3D
    // bar or as the slider value.
    iBarLength = (fTotalTime - fCurrentTime) / fTotalTime;
    if (tHUDPUMeterBar) {
        const glm::vec3 s = tHUDPUMeterBar->localScale();
        tHUDPUMeterBar->setLocalScale({iBarLength, s.y, s.z});
    } else if (uisHUDPUMeter) {
        uisHUDPUMeter->value = iBarLength;
    }
}

bool PowerupsMainControllerCS::isPowerupActive() const {
    return std::ranges::any_of(bPowerupStatus, [](bool on) { return on; });
}

// An index outside the timed range gives false instead of reading past the array.
bool PowerupsMainControllerCS::isPowerupActive(PowerUps ePUType) const {
    const int i = static_cast<int>(ePUType);
    return isTimed(i) && bPowerupStatus[at(i)];
}

// Each call lengthens the duration by 3 s, so two purchases take 10 to 16. fixedUpdate() reads the
// total on every tick, so a power-up already running is extended too. An upgrade made before
// start() is lost, because start() refills the durations.
void PowerupsMainControllerCS::upgradePowerup(PowerUps powerupIndex) {
    const int i = static_cast<int>(powerupIndex);
    if (isTimed(i)) fPowerupTotalDuration[at(i)] += kUpgradeSeconds;
}

} // namespace lanechase
