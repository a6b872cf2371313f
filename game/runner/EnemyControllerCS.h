#pragma once
#include "engine/core/Component.h"

namespace engine {
class Animator;
class Transform;
} // namespace engine

namespace lanechase {

class ControllerScriptCS;
class InGameScriptCS;
class SoundManagerCS;

// The pursuer on "Enemy": trails the rider along x at a distance it eases in and out, follows the
// rider's height and lane, chases with its siren on, lingers, falls back, and plays a short death
// sequence when the rider dies.
class EnemyControllerCS : public engine::Component {
    ENGINE_COMPONENT(EnemyControllerCS)
public:
    engine::Transform* tEnemy = nullptr;  // the enemy root
    engine::Transform* tPlayer = nullptr; // the rider root
    int iEnemyState = 0; // 0 idle, 1 falling back, 2 chasing, 3 lingering, 4-6 death sequence
    float fCosLerp = 0;  // phase clock of the chase and fall-back easing, radians
    InGameScriptCS* hInGameScriptCS = nullptr;
    ControllerScriptCS* hControllerScriptCS = nullptr; // path heading and airborne flags
    SoundManagerCS* hSoundManagerCS = nullptr;
    float fEnemyPosition = 0;              // current distance behind the rider along x
    float fEnemyPositionX = 0;             // the distance eased to while chasing
    float fEnemyPositionY = 0;             // height above the rider
    float fStumbleStartTime = 0;           // time of the last stumble, seconds
    float fChaseTime = 5;                  // how long the enemy lingers after a stumble
    engine::Animator* enemyAnim = nullptr; // states "Run", "Death", "Idle"

    void reflect(engine::Fields& f) override;
    void start() override;
    void fixedUpdate() override;

    void launchEnemy() { iEnemyState = 2; }
    // True when the enemy was already chasing: it drops back to idle and the run ends.
    bool processStumble();
    void playDeathAnimation();
    void hideEnemy() { iEnemyState = 1; }
    bool isEnemyActive() const { return iEnemyState == 2 || iEnemyState == 3; }

private:
    // Along x and in height, in every state.
    void trail(float dt);
    // Into the rider's lane and heading, while not in the death sequence.
    void followLane(float dt);
    void chase(float dt);
    void dieAway(float dt);
};

} // namespace lanechase
