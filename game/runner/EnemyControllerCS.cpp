/*
 * Moves the pursuer once per fixed tick through the states of iEnemyState. Calls such as
 * processStumble and playDeathAnimation set that state, and the next unpaused fixedUpdate acts on
 * it. Each tick trail first eases the body towards fEnemyPosition behind the rider, then chase or
 * dieAway changes that distance for the following tick. The chase and the fall-back share fCosLerp
 * as their clock and zero it when they run out.
 */
#include "game/runner/EnemyControllerCS.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/audio/SoundManagerCS.h"
#include "game/run/InGameScriptCS.h"
#include "game/runner/ControllerScriptCS.h"

#include <algorithm>
#include <cmath>

namespace lanechase {

namespace {

// The clamp keeps a long tick from overshooting: a weight of dt * 10 at 0.2 s is 2, which counts
// as 1 and lands on b.
float lerp(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

constexpr float kChaseRate = 0.25f;     // phase per second while chasing
// Must stay below pi/2 (about 1.571): past it the cosine used as a weight turns negative and lerp
// clamps it to no movement.
constexpr float kChaseEnd = 1.5f;       // phase at which the chase turns into lingering (6 s)
constexpr float kFallBackRate = 0.1f;   // phase per second while falling back
constexpr float kFallBackEnd = 0.7f;    // phase at which the enemy is back to idle (7 s)
constexpr float kFallBackDistance = 45; // extra distance the enemy falls back to
constexpr float kDeathYaw = 350;        // the enemy skids round as the rider falls
constexpr float kDeathDistance = 10;    // extra distance it stops at
constexpr float kDeathSide = 20;        // it pulls up beside the rider's lane

} // namespace

void EnemyControllerCS::reflect(engine::Fields& f) {
    using engine::Access;
    f("tEnemy", tEnemy, Access::Private);
    f("tPlayer", tPlayer, Access::Private);
    f("iEnemyState", iEnemyState);
    f("fCosLerp", fCosLerp, Access::Private);
    f("hInGameScriptCS", hInGameScriptCS, Access::Private);
    f("hControllerScriptCS", hControllerScriptCS, Access::Private);
    f("hSoundManagerCS", hSoundManagerCS, Access::Private);
    f("fEnemyPosition", fEnemyPosition, Access::Private);
    f("fEnemyPositionX", fEnemyPositionX, Access::Private);
    f("fEnemyPositionY", fEnemyPositionY, Access::Private);
    f("fStumbleStartTime", fStumbleStartTime, Access::Private);
    f("fChaseTime", fChaseTime, Access::Private);
    f("enemyAnim", enemyAnim);
}

void EnemyControllerCS::start() {
    engine::Scene& s = scene();
    tEnemy = &transform();
    if (engine::GameObject* player = s.find("Player")) {
        tPlayer = &player->transform();
        hInGameScriptCS = player->getComponent<InGameScriptCS>();
        hControllerScriptCS = player->getComponent<ControllerScriptCS>();
    }
    if (engine::GameObject* sound = s.find("SoundManager"))
        hSoundManagerCS = sound->getComponent<SoundManagerCS>();
    if (!enemyAnim) enemyAnim = getComponent<engine::Animator>();
    if (enemyAnim) enemyAnim->play("Run");
}

void EnemyControllerCS::fixedUpdate() {
    // Without the rider or its scripts the enemy stays put; sound and animator are optional and
    // tested where used.
    if (!tPlayer || !hControllerScriptCS || !hInGameScriptCS) return;
    if (hInGameScriptCS->isGamePaused()) return;
    const float dt = engine().time().deltaTime;
    trail(dt);
    if (iEnemyState <= 3) {
        followLane(dt);
        chase(dt);
    } else {
        dieAway(dt);
    }
}

void EnemyControllerCS::trail(float dt) {
    const ControllerScriptCS& rider = *hControllerScriptCS;
    const glm::vec3 target = tPlayer->position();
    glm::vec3 p = tEnemy->position();
    // A positive distance puts the enemy at a smaller x than the rider. A 0.02 s tick closes a
    // fifth of the gap.
    p.x = lerp(p.x, target.x - fEnemyPosition, dt * 10);
    const bool airborne = rider.bInAir || rider.bJumpFlag || rider.bInJump || rider.bDiveFlag;
    // Height is held during jumps and dives, so the enemy does not copy them.
    if (!airborne) p.y = lerp(p.y, target.y + fEnemyPositionY, dt * 8);
    tEnemy->setPosition(p);
}

void EnemyControllerCS::followLane(float dt) {
    glm::vec3 p = tEnemy->position();
    p.z = lerp(p.z, tPlayer->position().z, dt * 10);
    tEnemy->setPosition(p);
    glm::vec3 angles = tEnemy->localEulerAngles();
    angles.y = -hControllerScriptCS->tCurrentAngle;
    tEnemy->setLocalEulerAngles(angles);
}

void EnemyControllerCS::chase(float dt) {
    switch (iEnemyState) {
    case 3:
        // Counted from the last stumble, not from the end of the chase, so the 6 s chase uses up
        // part of fChaseTime. The remainder wraps every 60 s, so fChaseTime must stay below 60.
        if (std::fmod(engine().time().time - fStumbleStartTime, 60.0f) >= fChaseTime) iEnemyState = 1;
        break;
    case 2:
        if (hSoundManagerCS) hSoundManagerCS->playSound(SoundManagerCS::EnemySounds::Siren);
        if (enemyAnim) enemyAnim->play("Run");
        fCosLerp += dt * kChaseRate;
        // The weight starts near cos(0) = 1, so the first tick takes the distance almost straight
        // to its goal; trail makes the approach gradual.
        fEnemyPosition = lerp(fEnemyPosition, fEnemyPositionX, std::cos(fCosLerp));
        if (fCosLerp >= kChaseEnd) {
            fCosLerp = 0;
            iEnemyState = 3;
        }
        break;
    case 1:
        fCosLerp += dt * kFallBackRate;
        // At most 0.001 per tick, not scaled by dt: at 50 ticks per second, 7 s cover a little
        // over a quarter of the way.
        fEnemyPosition = lerp(fEnemyPosition, fEnemyPositionX + kFallBackDistance, std::cos(fCosLerp) / 1000);
        if (fCosLerp >= kFallBackEnd) {
            fCosLerp = 0;
            iEnemyState = 0;
            if (hSoundManagerCS) hSoundManagerCS->stopSound(SoundManagerCS::EnemySounds::Siren);
        }
        break;
    default:
        break;
    }
}

void EnemyControllerCS::dieAway(float dt) {
    switch (iEnemyState) {
    case 4: {
        glm::vec3 angles = tEnemy->localEulerAngles();
        angles.y = kDeathYaw;
        tEnemy->setLocalEulerAngles(angles);
        if (hSoundManagerCS) hSoundManagerCS->playSound(SoundManagerCS::EnemySounds::TiresSqueal);
        iEnemyState = 5;
        break;
    }
    case 5: {
        // With a fixed step of 0.02 s the weight is 1, so this single tick sets the full distance
        // and trail eases the body there during state 6.
        fEnemyPosition =
            lerp(fEnemyPosition, fEnemyPositionX + kDeathDistance, engine().time().fixedDeltaTime * 50);
        glm::vec3 p = tEnemy->position();
        p.z = lerp(p.z, tPlayer->position().z + kDeathSide, dt * 10);
        tEnemy->setPosition(p);
        iEnemyState = 6;
        break;
    }
    case 6:
        if (hSoundManagerCS) hSoundManagerCS->stopSound(SoundManagerCS::EnemySounds::Siren);
        break;
    default:
        break;
    }
}

bool EnemyControllerCS::processStumble() {
    // Falling back does not count as active, so a stumble then starts a new chase.
    if (isEnemyActive()) {
        iEnemyState = 0;
        return true;
    }
    fStumbleStartTime = engine().time().time;
    iEnemyState = 2;
    return false;
}

void EnemyControllerCS::playDeathAnimation() {
    if (enemyAnim) enemyAnim->play("Death");
    iEnemyState = 4;
}

} // namespace lanechase
