/*
 * Runs one pickup from waiting to collected, with PUState choosing the path on each fixed tick.
 * waitForRider() measures the squared distance to the rider, hides pickups left behind and reports
 * a catch to the power-up controller; flyToRider() then animates the collected item until it is
 * hidden. initPowerupScript() returns the same instance to waiting, so it can be used again.
 */
#include "game/pickups/PowerupScriptCS.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "game/run/InGameScriptCS.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace lanechase {

namespace {

// Squared, so the distance test needs no square root: 200 * 200 = 40000.
constexpr float kArmDistanceSq = 40000;  // 200 units
constexpr float kHideDistanceSq = 90000; // 300 units
constexpr float kSpinDegreesPerSecond = 160;
constexpr float kMagnetFlySeconds = 0.8f;
constexpr float kFlySeconds = 0.2f;
constexpr float kShrinkSeconds = 0.002f;
constexpr float kHideAfterSeconds = 0.2f;
const glm::vec3 kMagnetTargetOffset{2, 5, 0};
const glm::vec3 kMagnetEndScale{0.1f};
const glm::vec3 kEndScale{0.01f};

// The clamp holds the result at the target once the factor passes 1.
glm::vec3 blend(const glm::vec3& from, const glm::vec3& to, float factor) {
    return from + (to - from) * std::clamp(factor, 0.0f, 1.0f);
}

void showRenderer(const engine::GameObject& owner, std::string_view child, bool on) {
    if (engine::GameObject* o = owner.findChild(child))
        if (auto* r = o->getComponent<engine::MeshRenderer>()) r->setEnabled(on);
}

} // namespace

void PowerupScriptCS::reflect(engine::Fields& f) {
    using engine::Access;
    f("powerupType", powerupType);
    f("frequency", frequency);
    f("tPlayer", tPlayer, Access::Private);
    f("PUState", PUState, Access::Private);
    f("StartTime", StartTime, Access::Private);
    f("hInGameScriptCS", hInGameScriptCS, Access::Private);
    f("hPowerupsMainControllerCS", hPowerupsMainControllerCS, Access::Private);
    f("v3StartPosition", v3StartPosition, Access::Private);
    f("bDestroyWhenFarFlag", bDestroyWhenFarFlag, Access::Private);
    f("v3DistanceVector", v3DistanceVector, Access::Private);
    f("fCatchRadius", fCatchRadius, Access::Private);
    f("v3CurrencyLerpPosition", v3CurrencyLerpPosition, Access::Private);
}

// If no player is found the pointers stay null and fixedUpdate() returns on every tick.
void PowerupScriptCS::start() {
    engine::GameObject* player = scene().find("Player");
    if (!player) {
        debugLog("EXCEPTION: PowerupScriptCS found no \"Player\". Check the user documentation.");
        return;
    }
    tPlayer = &player->transform();
    hInGameScriptCS = player->getComponent<InGameScriptCS>();
    hPowerupsMainControllerCS = player->getComponent<PowerupsMainControllerCS>();
}

// Turns renderers back on but does not reactivate the object, and leaves fCatchRadius and the
// found references as they are.
void PowerupScriptCS::initPowerupScript() {
    PUState = 0;
    bDestroyWhenFarFlag = false;
    transform().setLocalScale(glm::vec3{1});
    StartTime = 0;
    v3DistanceVector = glm::vec3{0};
    toggleMeshRenderer(true);
}

void PowerupScriptCS::toggleMeshRenderer(bool bState) {
    switch (powerupType) {
    case PowerupsMainControllerCS::PowerUps::Magnetism:
        showRenderer(gameObject(), "Center", bState);
        break;
    case PowerupsMainControllerCS::PowerUps::Currency:
        showRenderer(gameObject(), "Gold-Bar", bState);
        showRenderer(gameObject(), "Shadow", bState);
        break;
    case PowerupsMainControllerCS::PowerUps::Ghost:
        break;
    }
}

void PowerupScriptCS::fixedUpdate() {
    if (!tPlayer || !hPowerupsMainControllerCS) return;
    if (hInGameScriptCS && hInGameScriptCS->isGamePaused()) return;
    const engine::Time& time = engine().time();
    if (PUState != 1)
        waitForRider(time.deltaTime);
    else
        flyToRider(time.time - StartTime);
}

void PowerupScriptCS::waitForRider(float dt) {
    v3DistanceVector = transform().position() - tPlayer->position();
    const float s = glm::dot(v3DistanceVector, v3DistanceVector);
    // Arming first keeps a pickup placed 500 units ahead from being hidden at once by the far
    // test. Between 200 and 300 units nothing changes.
    if (s < kArmDistanceSq) {
        bDestroyWhenFarFlag = true;
    } else if (bDestroyWhenFarFlag && s > kHideDistanceSq) {
        if (isCoin())
            toggleMeshRenderer(false);
        else
            gameObject().setActive(false);
        if (!gameObject().activeSelf()) return;
    }
    // Read on every tick, so Magnetism starting or ending affects waiting coins immediately: 200
    // means about 14 units, 2500 means 50.
    if (isCoin()) fCatchRadius = hPowerupsMainControllerCS->fMangetismRadius;
    if (s < fCatchRadius) {
        // Leaving the waiting state here is what makes the collection count once, since later
        // ticks go to flyToRider().
        PUState = 1;
        StartTime = engine().time().time;
        hPowerupsMainControllerCS->collectedPowerup(static_cast<int>(powerupType));
    }
    if (!isCoin()) transform().rotate({0, kSpinDegreesPerSecond * dt, 0});
}

void PowerupScriptCS::flyToRider(float t) {
    engine::Transform& self = transform();
    // Asked on every tick, so a flight can change its style midway when Magnetism starts or ends.
    const bool magnet =
        hPowerupsMainControllerCS->isPowerupActive(PowerupsMainControllerCS::PowerUps::Magnetism);
    if (magnet) {
        v3CurrencyLerpPosition = tPlayer->position() + kMagnetTargetOffset;
        // Blends from the current position, not from where the flight began, so the steps
        // compound. At 0.2 s the factor is 0.25 of the gap still left.
        self.setPosition(blend(self.position(), v3CurrencyLerpPosition, t / kMagnetFlySeconds));
        self.setLocalScale(blend(self.localScale(), kMagnetEndScale, t / kMagnetFlySeconds));
    } else {
        self.setPosition(blend(self.position(), tPlayer->position(), t / kFlySeconds));
        // Any flight time from 0.002 s on gives a factor of 1, so the item shrinks almost at once
        // while its position takes 0.2 s.
        self.setLocalScale(blend(self.localScale(), kEndScale, t / kShrinkSeconds));
    }
    if (t > kHideAfterSeconds) {
        // A coin keeps its object active and only loses its renderers, so it stays in the
        // collected state until initPowerupScript() resets it.
        if (isCoin() || magnet)
            toggleMeshRenderer(false);
        else
            gameObject().setActive(false);
    }
}

} // namespace lanechase
