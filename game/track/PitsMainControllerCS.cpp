/*
 * Carries a pit fall from its first frame to the game over. setPitValues marks the fall and hands
 * the runner its starting time and speed; from then on update drains energy on each unpaused frame
 * and compares the rider's height with the ground it left. bringUpGameOver can be reached from
 * that depth check or called directly, and a flag lets only the first call through. Both flags are
 * cleared only in start.
 */
#include "game/track/PitsMainControllerCS.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/interface/MenuScriptCS.h"
#include "game/run/InGameScriptCS.h"
#include "game/runner/ControllerScriptCS.h"

#include <string>

namespace lanechase {

void PitsMainControllerCS::reflect(engine::Fields& f) {
    using engine::Access;
    f("tPlayer", tPlayer, Access::Private);
    f("bPitFallingStart", bPitFallingStart, Access::Private);
    f("fCurrentEnergyDepletionSpeed", fCurrentEnergyDepletionSpeed, Access::Private);
    f("hInGameScriptCS", hInGameScriptCS, Access::Private);
    f("hControllerScriptCS", hControllerScriptCS, Access::Private);
    f("hMenuScriptCS", hMenuScriptCS, Access::Private);
    f("fPitFallGroundHeight", fPitFallGroundHeight, Access::Private);
    f("bPitGameOverShown", bPitGameOverShown, Access::Private);
}

void PitsMainControllerCS::start() {
    if (engine::GameObject* player = scene().find("Player")) tPlayer = &player->transform();
    bPitFallingStart = false;
    bPitGameOverShown = false;
    hInGameScriptCS = getComponent<InGameScriptCS>();
    hControllerScriptCS = getComponent<ControllerScriptCS>();
    if (!tPlayer || !hInGameScriptCS || !hControllerScriptCS) {
        debugLog("EXCEPTION: PitsMainControllerCS needs the scene object \"Player\" with InGameScriptCS and "
                 "ControllerScriptCS beside it. Check the user documentation.");
        // update uses these three pointers unchecked and relies on being disabled here; the
        // methods others may call directly test their own.
        setEnabled(false);
        return;
    }
    if (hInGameScriptCS->isCustomMenuEnabled())
        if (engine::GameObject* menuGroup = scene().find("MenuGroup"))
            hMenuScriptCS = menuGroup->getComponent<MenuScriptCS>();
}

void PitsMainControllerCS::setPitValues() {
    if (!hControllerScriptCS) return; // reported at creation
    // Only the first call records the ground. A repeated call during the fall would otherwise move
    // the reference height, and with it the depth at which the rider is lost.
    if (!bPitFallingStart) fPitFallGroundHeight = hControllerScriptCS->hitInfo.point.y;
    bPitFallingStart = true;
    hControllerScriptCS->setPitFallLerpValue(engine().time().time);
    hControllerScriptCS->setPitFallForwardSpeed(hControllerScriptCS->getCurrentForwardSpeed());
    debugLog("Fell in a Pit");
}

void PitsMainControllerCS::update() {
    if (hInGameScriptCS->isGamePaused() || !bPitFallingStart) return;
    const int energy = hInGameScriptCS->getCurrentEnergy();
    // Whole numbers throughout: a frame shorter than a second adds nothing beyond the tenth.
    hInGameScriptCS->decrementEnergy(energy / 10 + 100 * static_cast<int>(engine().time().deltaTime));
    // The drain settles at 9 energy, so it never ends the run by itself: a rider that has fallen
    // deep below the ground it left is lost.
    if (tPlayer->position().y < fPitFallGroundHeight - kLostDepth) bringUpGameOver();
}

void PitsMainControllerCS::bringUpGameOver() {
    if (bPitGameOverShown || !hInGameScriptCS) return;
    // update asks again on each frame the rider stays below the limit, so the flag is set before a
    // menu is touched.
    bPitGameOverShown = true;
    if (hInGameScriptCS->isCustomMenuEnabled()) {
        if (!hMenuScriptCS) return;
        hMenuScriptCS->displayGameOverMenu();
        hMenuScriptCS->setMenuScriptStatus(true);
    } else {
        hInGameScriptCS->setupDeathMenu();
    }
}

} // namespace lanechase
