/*
 * Drives the run-up before a run and hands over to the game when the launch volume is touched.
 * start() hides the launch animation and looks up the scripts needed later, update() moves both
 * runners while runnn is set, and onTriggerEnter() performs the handover.
 */
#include "game/launch/Launcher.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "game/interface/MenuScriptCS.h"
#include "game/run/InGameScriptCS.h"
#include "game/runner/CameraControllerCS.h"

namespace lanechase {

namespace {

constexpr float kPlayerRunUpSpeed = 90; // units per second
constexpr float kEnemyRunUpSpeed = 85;  // the enemy falls behind by 5 units a second

// Gives null both for a missing object and for a missing component, so callers need one check.
template <class T> T* componentOn(engine::Scene& s, std::string_view path) {
    engine::GameObject* o = s.find(path);
    return o ? o->getComponent<T>() : nullptr;
}

// Uses the object's own right axis, so its rotation decides where it runs; a null object is
// skipped.
void runAlongRight(engine::GameObject* object, float distance) {
    if (!object) return;
    engine::Transform& t = object->transform();
    t.translate(t.right() * distance);
}

} // namespace

void Launcher::reflect(engine::Fields& f) {
    using engine::Access;
    f("rInGameScript", rInGameScript, Access::Private);
    f("mainCam", mainCam);
    f("startupCam", startupCam);
    f("player", player);
    f("enemy", enemy);
    f("go", go);
    f("runnn", runnn);
    f("startAnim", startAnim);
    f("rot", rot);
    f("handleTap", handleTap, Access::Private);
    f("hcameraController", hcameraController, Access::Private);
    f("playerAnimator", playerAnimator);
    f("enemyAnimator", enemyAnimator);
}

void Launcher::start() {
    if (startAnim) startAnim->setActive(false);
    go = false;
    // Clears any value set earlier, so the run-up waits for PlayerRun().
    runnn = false;
    engine::Scene& s = scene();
    rInGameScript = componentOn<InGameScriptCS>(s, "Player");
    handleTap = componentOn<MenuScriptCS>(s, "MenuGroup");
    hcameraController = componentOn<CameraControllerCS>(s, "Main Camera");
}

void Launcher::update() {
    if (!runnn) return;
    const float dt = engine().time().deltaTime;
    // A 0.02 s frame moves the player 1.8 units and the enemy 1.7.
    runAlongRight(player, kPlayerRunUpSpeed * dt);
    runAlongRight(enemy, kEnemyRunUpSpeed * dt);
}

void Launcher::onTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().compareTag("Launcher")) return;
    if (mainCam) mainCam->setEnabled(true);
    // Deactivates the whole intro camera object, whereas the game camera only has its component
    // enabled.
    if (startupCam) startupCam->gameObject().setActive(false);
    if (startAnim) startAnim->setActive(true);
    if (handleTap) handleTap->CloseMenu(static_cast<int>(MenuScriptCS::MenuIDs::MainMenu));
    // A run already started some other way (the command line's direct launch) runs through this
    // volume too; launching it again would count a second start.
    if (rInGameScript && rInGameScript->isGamePaused()) rInGameScript->launchGame();
    // Kept last, after every use of this object's members.
    scene().destroy(gameObject());
}

} // namespace lanechase
