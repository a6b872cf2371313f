// The revive side of the runner: paying coins or watching a video to come back after a death, the
// eight-second shield and the "3", "2", "1" countdown before the rider is back in control.
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/render/TextMesh.h"
#include "engine/store/SettingsStore.h"
#include "game/ads/AdsManager.h"
#include "game/interface/MenuScriptCS.h"
#include "game/interface/WidgetMenuScript.h"
#include "game/pickups/PowerupsMainControllerCS.h"
#include "game/run/InGameScriptCS.h"
#include "game/runner/CameraControllerCS.h"
#include "game/runner/ControllerScriptCS.h"
#include "game/runner/EnemyControllerCS.h"
#include "game/runner/PlayerFrontColliderScriptCS.h"

namespace lanechase {

namespace {

// Counts coin revives only. With a starting price of 10 the five cost 10, 20, 40, 80 and 160
// coins.
constexpr int kMostPaidRevives = 5;
constexpr float kShieldSeconds = 8;
constexpr float kReviveForwardSpeed = 5;

void show(engine::GameObject* object, bool on) {
    if (object) object->setActive(on);
}

engine::Collider* probeCollider(const PlayerFrontColliderScriptCS* probe) {
    return probe ? probe->gameObject().getComponent<engine::Collider>() : nullptr;
}

engine::Collider* floorCollider(engine::Scene& scene) {
    engine::GameObject* floor = scene.find("floor");
    return floor ? floor->getComponent<engine::Collider>() : nullptr;
}

} // namespace

// These strings are the names scene controls use, so renaming one here breaks the control that
// refers to it.
void ControllerScriptCS::awake() {
    defineMethod("cutCoinsandContinue", [this] { cutCoinsandContinue(); });
    defineMethod("ShowRewardedAd", [this] { ShowRewardedAd(); });
    defineMethod("onAdSkipped", [this] { onAdSkipped(); });
    defineMethod("OnOk_btn", [this] { OnOk_btn(); });
}

// Shared by the coin and video revives. Only the first character is set to idle here; respawnTimer
// sets the characters running when the countdown ends.
void ControllerScriptCS::standUpFromDeath() {
    show(saveMeDia, false);
    if (enemy) enemy->play("Idle");
    if (hSoundManagerCS) hSoundManagerCS->stopSound(SoundManagerCS::EnemySounds::TiresSqueal);
    if (!players.empty() && players[0]) players[0]->play("idle");
}

// Starts two routines that run side by side: one ends the shield, the other returns control. Uses
// hInGameScriptCS unchecked, so callers must test it first.
void ControllerScriptCS::startShieldAndCountdown() {
    fCurrentForwardSpeed = kReviveForwardSpeed;
    startRoutine(FrontColliderOnn(), "FrontColliderOnn");
    hInGameScriptCS->iDeathStatus = 0;
    show(bubble, true);
    startRoutine(respawnTimer(), "respawnTimer");
}

void ControllerScriptCS::cutCoinsandContinue() {
    if (!hInGameScriptCS) return; // not set up: the runner logged why at creation
    engine::SettingsStore& store = engine().store();
    const int coins = store.getInt("coins", 0);
    // Too few coins and a used-up revive limit are refused alike, with the same panel. With 35
    // coins and a price of 10, the first revive leaves 25 and the second, at 20, leaves 5; the
    // third, at 40, is refused.
    if (coins >= DiamondRange && givelifeCount < kMostPaidRevives) {
        if (hPowerupScriptCS) hPowerupScriptCS->decreaseCurrenceyUnits(DiamondRange);
        // The stored coins pay for the next check too: without this the same coins would buy
        // every later revive of the run.
        store.setInt("coins", coins - DiamondRange);
        standUpFromDeath();
        ++givelifeCount;
        // Doubled only after both deductions above have used the old price.
        DiamondRange *= 2;
        hInGameScriptCS->bGameOver = false;
        startShieldAndCountdown();
        return;
    }
    debugLog("Insufficent coins............");
    show(saveMeDia, false);
    show(moneyCanvas, true);
}

// Only asks for the video and marks its reward as a revive; onAdRewardGivenEvent does the
// reviving.
void ControllerScriptCS::ShowRewardedAd() {
    if (AdsManager::_instance) AdsManager::_instance->ShowVideoRewardedvideo();
    _adStatus = "InControl";
}

// Leaves coins, givelifeCount and DiamondRange alone, so a video revive neither raises the price
// nor uses up a paid one.
void ControllerScriptCS::onAdRewardGivenEvent() {
    if (!hInGameScriptCS) return;
    standUpFromDeath();
    hInGameScriptCS->bGameOver = false;
    // The shield: the front probe passes through obstacles and the floor holds the rider up.
    if (engine::Collider* probe = probeCollider(hPlayerFrontColliderScriptCS)) probe->setTrigger(true);
    // FrontColliderOnn switches both the trigger and the floor back when the shield ends.
    if (engine::Collider* floor = floorCollider(scene())) floor->setEnabled(true);
    startShieldAndCountdown();
    if (hInGameScriptCS->isCustomMenuEnabled()) {
        if (MenuScriptCS::_share) {
            MenuScriptCS::_share->iResumeGameState = 1;
            MenuScriptCS::_share->ClosePausePanel();
        }
        if (hMenuScriptCS) hMenuScriptCS->setMenuScriptStatus(false);
    } else if (hWidgetMenuScript) {
        hWidgetMenuScript->WidgetMenuScriptEnabled(false);
    }
    // Unpauses at once, since the rider is already moving again while the countdown runs.
    if (InGameScriptCS* run = InGameScriptCS::_share) {
        run->bGamePaused = false;
        run->iPauseStatus = 0;
    }
}

void ControllerScriptCS::OnRewardSkip() {
    debugLog("The ad was skipped before reaching the end.");
    onAdSkipped();
}

// A skipped video ends on the same panel as a refused payment.
void ControllerScriptCS::onAdSkipped() {
    show(saveMeDia, false);
    show(moneyCanvas, true);
}

// Declines the revive. The game-over menu is opened only where the 3D menu layer exists, since
// hMenuScriptCS is null otherwise.
void ControllerScriptCS::OnOk_btn() {
    gameObject().setActive(false);
    show(moneyCanvas, false);
    if (hMenuScriptCS) {
        hMenuScriptCS->displayGameOverMenu();
        hMenuScriptCS->setMenuScriptStatus(true);
    }
}

engine::Routine ControllerScriptCS::FrontColliderOnn() {
    co_await engine::WaitForSeconds{kShieldSeconds};
    if (engine::Collider* probe = probeCollider(hPlayerFrontColliderScriptCS)) probe->setTrigger(false);
    if (engine::Collider* floor = floorCollider(scene())) floor->setEnabled(false);
    show(bubble, false);
}

// Shows "3" at 0.1 seconds, "2" at 1.1 and "1" at 3.1, then clears the text at 5.1 and hands the
// run back to the player.
engine::Routine ControllerScriptCS::respawnTimer() {
    const auto count = [this](const char* text) {
        if (respawnCounter) respawnCounter->text = text;
    };
    co_await engine::WaitForSeconds{0.1f};
    count("3");
    co_await engine::WaitForSeconds{1};
    count("2");
    co_await engine::WaitForSeconds{2};
    count("1");
    co_await engine::WaitForSeconds{2};
    count("");
    // State 2 makes processStumble treat a stumble as a collision while it lasts, so the rider
    // returns with no stumble to spare.
    if (hEnemyControllerCS) hEnemyControllerCS->iEnemyState = 2;
    // Energy must be above zero again, or isPlayingDuck and switchStrafeToSprint would keep
    // refusing.
    hInGameScriptCS->CurrentEnergy = 100;
    if (hInGameScriptCS->isCustomMenuEnabled() && hMenuScriptCS) hMenuScriptCS->showHUDElements();
    // Zero means no death scene has begun, so the next death can start its own.
    fDeathAnimStartTime = 0;
    bControlsEnabled = true;
    hInGameScriptCS->bGameOver = false;
    hInGameScriptCS->bGamePaused = false;
    if (hCameraControllerCS) hCameraControllerCS->iCameraState = 1;
    everyCharacterPlays("IdleRun");
    // The rider's own rig was left lying in the death clip; it runs again with the others.
    if (aPlayer) aPlayer->crossFade("run", 0.1f);
    playSound(SoundManagerCS::CharacterSounds::Footsteps);
}

} // namespace lanechase
