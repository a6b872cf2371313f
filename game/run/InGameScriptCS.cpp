/*
 * Holds the state of one run and turns requests into menu, animation and sound changes. Calls such
 * as pauseGame() and setupDeathMenu() freeze the world at once and record a status number;
 * update() then does the menu part on a later tick. start() has to run first, because it looks up
 * the objects the other methods call and keeps the world frozen until launchGame().
 * ControllerScriptCS and CameraControllerCS read the pause flag and the energy from here on their
 * own ticks, so a change to either needs no further call.
 */
#include "game/run/InGameScriptCS.h"
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/store/SettingsStore.h"
#include "game/ads/AdsManager.h"
#include "game/audio/SoundManagerCS.h"
#include "game/interface/WidgetMenuScript.h"
#include "game/pickups/PowerupsMainControllerCS.h"
#include "game/progression/GlobalAchievementControllerCS.h"
#include "game/progression/MissionsControllerCS.h"
#include "game/runner/CameraControllerCS.h"
#include "game/runner/ControllerScriptCS.h"

#include <string>

namespace lanechase {

namespace {

// A scene without one of the run's collaborators cannot play a run; say which one is missing.
template <class T> T* required(engine::Component& self, T* found, std::string_view what) {
    // A missing collaborator is logged but does not stop the component: the null goes back to the
    // caller, which is why later uses test the pointer first.
    if (!found)
        self.debugLog("EXCEPTION: InGameScriptCS found no " + std::string(what) +
                      ". Check the user documentation.");
    return found;
}

// Gives null both when the path finds no object and when the lookup on the object finds no such
// component, so callers need a single test.
template <class T> T* componentOf(engine::Scene& scene, std::string_view path) {
    engine::GameObject* object = scene.find(path);
    return object ? object->getComponent<T>() : nullptr;
}

} // namespace

void InGameScriptCS::reflect(engine::Fields& f) {
    using engine::Access;
    f("CurrentEnergy", CurrentEnergy);
    f("iLevelScore", iLevelScore, Access::Private);
    f("iCurrencyCount", iCurrencyCount, Access::Private);
    f("customMenuEnabled", customMenuEnabled, Access::Private);
    f("hMenuScriptCS", hMenuScriptCS, Access::Private);
    f("hWidgetMenuScript", hWidgetMenuScript, Access::Private);
    f("hControllerScriptCS", hControllerScriptCS, Access::Private);
    f("hSoundManagerCS", hSoundManagerCS, Access::Private);
    f("hPowerupsMainControllerCS", hPowerupsMainControllerCS, Access::Private);
    f("hCameraControllerCS", hCameraControllerCS, Access::Private);
    f("hMissionsControllerCS", hMissionsControllerCS, Access::Private);
    f("hGlobalAchievementControllerCS", hGlobalAchievementControllerCS, Access::Private);
    f("iPauseStatus", iPauseStatus);
    f("iDeathStatus", iDeathStatus);
    f("iMenuStatus", iMenuStatus, Access::Private);
    f("bGameOver", bGameOver);
    f("bGamePaused", bGamePaused);
}

// Menu status 1 makes the first update() raise the main menu, and the world stays frozen until
// launchGame(). The level score is not assigned here and keeps its member value.
void InGameScriptCS::start() {
    _share = this;
    iCurrencyCount = engine().store().getInt("coins", 0);
    engine().app().setTargetFrameRate(60);
    findCollaborators();
    iPauseStatus = 0;
    iDeathStatus = 0;
    CurrentEnergy = 100;
    iMenuStatus = 1;
    bGameOver = false;
    bGamePaused = true;
}

// With a "MenuGroup" in the scene the 3D menu pointer is filled, otherwise the widget one, and
// customMenuEnabled records which. ControllerScriptCS reads that flag in its own start(), so this
// has to run earlier; until then the flag holds its default of true.
void InGameScriptCS::findCollaborators() {
    engine::Scene& s = scene();
    if (engine::GameObject* menuGroup = s.find("MenuGroup")) {
        customMenuEnabled = true;
        hMenuScriptCS =
            required(*this, menuGroup->getComponent<MenuScriptCS>(), "MenuScriptCS on \"MenuGroup\"");
    } else {
        customMenuEnabled = false;
        hWidgetMenuScript = required(*this, componentOf<WidgetMenuScript>(s, "UI Root (2D)"),
                                     "WidgetMenuScript on \"UI Root (2D)\" (nor a \"MenuGroup\")");
    }
    hSoundManagerCS =
        required(*this, componentOf<SoundManagerCS>(s, "SoundManager"), "SoundManagerCS on \"SoundManager\"");
    hControllerScriptCS = required(*this, getComponent<ControllerScriptCS>(), "ControllerScriptCS beside it");
    hPowerupsMainControllerCS =
        required(*this, getComponent<PowerupsMainControllerCS>(), "PowerupsMainControllerCS beside it");
    hCameraControllerCS = required(*this, componentOf<CameraControllerCS>(s, "Main Camera"),
                                   "CameraControllerCS on \"Main Camera\"");
    hMissionsControllerCS =
        required(*this, getComponent<MissionsControllerCS>(), "MissionsControllerCS beside it");
    hGlobalAchievementControllerCS = required(*this, getComponent<GlobalAchievementControllerCS>(),
                                              "GlobalAchievementControllerCS beside it");
}

void InGameScriptCS::onDestroy() {
    // The test keeps a newer instance that has already registered itself from being wiped when an
    // older one is destroyed after it.
    if (_share == this) _share = nullptr;
}

void InGameScriptCS::enableMenuLayer(bool on) {
    if (customMenuEnabled) {
        if (hMenuScriptCS) hMenuScriptCS->setMenuScriptStatus(on);
    } else if (hWidgetMenuScript) {
        hWidgetMenuScript->WidgetMenuScriptEnabled(on);
    }
}

void InGameScriptCS::showHUD() {
    if (customMenuEnabled) {
        if (hMenuScriptCS) hMenuScriptCS->showHUDElements();
    } else if (hWidgetMenuScript) {
        hWidgetMenuScript->toggleHUDGroupState(true);
    }
}

void InGameScriptCS::update() {
    // Status 1 lasts for one tick. Moving on to 2 keeps the layer from being enabled again on
    // later ticks.
    if (iMenuStatus == 1) {
        enableMenuLayer(true);
        bGamePaused = true;
        iMenuStatus = 2;
    }

    // A resume requested before the pause menu came up wins: the menu is never shown.
    if (iPauseStatus == 3) {
        // The world is released here and not in the click handler, so it stays frozen until the
        // menu layer has been switched off.
        enableMenuLayer(false);
        bGamePaused = false;
        iPauseStatus = 0;
    } else if (iPauseStatus == 1) {
        // The layer is enabled before a menu is chosen on it. Status 2 then waits, with nothing to
        // do per tick, until a resume sets 3.
        enableMenuLayer(true);
        if (customMenuEnabled) {
            if (hMenuScriptCS) hMenuScriptCS->ShowMenu(static_cast<int>(MenuScriptCS::MenuIDs::PauseMenu));
        } else if (hWidgetMenuScript) {
            hWidgetMenuScript->ShowMenu(WidgetMenuScript::WidgetMenus::PauseMenu);
        }
        iPauseStatus = 2;
    }

    // Power-ups end on the first tick after the death set-up, the menu layer comes up on the second;
    // the 3D game-over screen itself is brought up by the revive offer.
    if (iDeathStatus == 2) {
        enableMenuLayer(true);
        if (!customMenuEnabled && hWidgetMenuScript)
            hWidgetMenuScript->ShowMenu(WidgetMenuScript::WidgetMenus::GameOverMenu);
        // Only the sequence ends here; bGameOver and bGamePaused stay true, so the world remains
        // frozen behind the menu.
        iDeathStatus = 0;
    } else if (iDeathStatus == 1) {
        if (hPowerupsMainControllerCS) hPowerupsMainControllerCS->deactivateAllPowerups();
        iDeathStatus = 2;
    }
}

// Clearing the menu status matters if the launch comes before the first update(): a leftover 1
// would raise the main menu and freeze the run again.
void InGameScriptCS::launchGame() {
    iMenuStatus = 0;
    bGamePaused = false;
    showHUD();
    if (hControllerScriptCS) hControllerScriptCS->launchGame();
    if (hCameraControllerCS) hCameraControllerCS->launchGame();
    if (hMissionsControllerCS)
        hMissionsControllerCS->incrementMissionCount(MissionsControllerCS::MissionTypes::StartGame);
    if (hGlobalAchievementControllerCS)
        hGlobalAchievementControllerCS->incrementAchievementCount(
            GlobalAchievementControllerCS::GlobalAchievementTypes::StartGame);
}

// The world freezes at once, while the menu follows on the next update(). The clip animation has
// to be stopped separately because it does not look at bGamePaused; a state-machine rig is left
// alone.
void InGameScriptCS::pauseGame() {
    if (hControllerScriptCS && !hControllerScriptCS->isMechAnimEnabled())
        hControllerScriptCS->togglePlayerAnimation(false);
    bGamePaused = true;
    iPauseStatus = 1;
    if (hSoundManagerCS) hSoundManagerCS->stopAllSounds();
    engine().store().save();
}

void InGameScriptCS::processClicksPauseMenu(MenuScriptCS::PauseMenuEvents index) {
    switch (index) {
    case MenuScriptCS::PauseMenuEvents::Resume:
        showHUD();
        // Writing 3 over a pending 1 cancels a pause whose menu has not come up yet; over 2 it
        // closes the menu on the next tick.
        iPauseStatus = 3;
        if (hControllerScriptCS && !hControllerScriptCS->isMechAnimEnabled())
            hControllerScriptCS->togglePlayerAnimation(true);
        break;
    case MenuScriptCS::PauseMenuEvents::MainMenu:
        engine().app().loadScene(0);
        break;
    }
}

// DeathScene() calls this once its wait is over. Setting bGamePaused makes the rider's update()
// return early from then on, so the set-up is not repeated every tick.
void InGameScriptCS::setupDeathMenu() {
    bGameOver = true;
    bGamePaused = true;
    iDeathStatus = 1;
    engine().store().save();
}

void InGameScriptCS::procesClicksDeathMenu(MenuScriptCS::GameOverMenuEvents index) {
    switch (index) {
    case MenuScriptCS::GameOverMenuEvents::Back:
    case MenuScriptCS::GameOverMenuEvents::Play:
        engine().app().loadScene(0);
        break;
    case MenuScriptCS::GameOverMenuEvents::doubleCoin:
        debugLog("coins Double buttonnnn");
        break;
    }
}

// One hit takes a full energy of 100 to 0, which isEnergyZero() reports as dead. Shake value 5
// selects an impulse of 1.3.
void InGameScriptCS::collidedWithObstacle() {
    CurrentEnergy -= 100;
    if (hCameraControllerCS) hCameraControllerCS->setCameraShakeImpulseValue(5);
}

// The new balance is put in the store at once, but save() is left to pauseGame() and
// setupDeathMenu(). With 30 coins and a delta of -50, -20 is stored.
void InGameScriptCS::alterCurrencyCount(int delta) {
    iCurrencyCount += delta;
    debugLog("Currency Count: " + std::to_string(iCurrencyCount));
    engine().store().setInt("coins", iCurrencyCount);
}

void InGameScriptCS::ShowRewardedAd() {
    // The tag is written before the ad is requested, so it is already in place when the ad runs.
    // ControllerScriptCS::start() clears it.
    ControllerScriptCS::_adStatus = "InGame";
    if (AdsManager::_instance) AdsManager::_instance->ShowVideoRewardedvideo();
}

// The pause is requested when the application comes back (pause is false), so a player returning
// to a live run finds it frozen. A run already frozen is left alone, which keeps the menu from
// being requested twice.
void InGameScriptCS::onApplicationPause(bool pause) {
    debugLog(pause ? "Application Paused : True" : "Application Paused : False");
    if (!engine().app().isEditor() && !bGamePaused && !pause) pauseGame();
}

} // namespace lanechase
