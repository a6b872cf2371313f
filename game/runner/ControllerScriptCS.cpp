/*
 * Moves the rider along the checkpoint path and handles lanes, jumps, dives, falls and death.
 * update() deals with input and the death sequence on frame ticks, while fixedUpdate() works out
 * speed, then position, then the colliders and shadow that depend on it. The two halves
 * communicate through flags: bJumpFlag, for example, is a request that a later fixed step
 * consumes. InGameScriptCS decides whether the world is frozen and whether the rider is alive.
 * start() disables the component when a required collaborator is missing, because the tick methods
 * use those pointers without tests.
 */
#include "game/runner/ControllerScriptCS.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "engine/store/SettingsStore.h"
#include "game/interface/MenuScriptCS.h"
#include "game/interface/WidgetMenuScript.h"
#include "game/pickups/PowerupsMainControllerCS.h"
#include "game/progression/GlobalAchievementControllerCS.h"
#include "game/run/InGameScriptCS.h"
#include "game/runner/CameraControllerCS.h"
#include "game/runner/EnemyControllerCS.h"
#include "game/runner/PlayerFrontColliderScriptCS.h"
#include "game/runner/PlayerSidesColliderScriptCS.h"
#include "game/track/CheckPointsMainCS.h"
#include "game/track/PatchesRandomizerCS.h"
#include "game/track/PitsMainControllerCS.h"

#include <algorithm>
#include <cmath>
#include <glm/gtx/quaternion.hpp>

namespace lanechase {

namespace {

constexpr std::uint32_t kGroundMask = 1u << 9; // walkable ground is on layer 9
// Jump heights are additionally divided by 1.4 in integrateJump(), so this is not the plain fall
// rate of the rider.
constexpr float kGravity = 550;                // units per second squared while jumping
constexpr float kDiveGravity = 2000;
// Stands for "no ground below". It lies so far down that the landing tests in the two integrate
// methods do not fire over a gap.
constexpr float kNoGround = -10000;

template <class T> T* componentOf(engine::Scene& scene, std::string_view path) {
    engine::GameObject* object = scene.find(path);
    return object ? object->getComponent<T>() : nullptr;
}

engine::Transform* transformOf(engine::GameObject* object) {
    return object ? &object->transform() : nullptr;
}

float clamp01(float t) {
    return std::clamp(t, 0.0f, 1.0f);
}

float lerp(float a, float b, float t) {
    return a + (b - a) * clamp01(t);
}

// Keeps the running clip in step with the walk speed, within 0.8 to 1.2. At the starting speed the
// result is about 0.91, and the upper limit is reached at 1.32 times that speed. The starting
// speed must not be zero.
float runClipSpeed(float walkSpeed, float startingWalkSpeed) {
    return std::clamp(walkSpeed / startingWalkSpeed / 1.1f, 0.8f, 1.2f);
}

} // namespace

void ControllerScriptCS::GroundHit::reflect(engine::Fields& f) {
    f("point", point);
    f("normal", normal);
}

void ControllerScriptCS::reflect(engine::Fields& f) {
    using engine::Access;
    f("players", players);
    f("playr", playr);
    f("enemy", enemy);
    f("v3BNCDefaultScale", v3BNCDefaultScale);
    f("v3BFCDefaultScale", v3BFCDefaultScale);
    f("tPlayer", tPlayer, Access::Private);
    f("tPlayerRotation", tPlayerRotation, Access::Private);
    f("aPlayer", aPlayer, Access::Private);
    f("aPlayerMecAnim", aPlayerMecAnim, Access::Private);
    f("mecanimEnabled", mecanimEnabled, Access::Private);
    f("v3DefaultPlayerAnimPosition", v3DefaultPlayerAnimPosition, Access::Private);
    f("v3DefaultPlayerAnimRotation", v3DefaultPlayerAnimRotation, Access::Private);
    f("tPlayerSidesCollider", tPlayerSidesCollider, Access::Private);
    f("tFrontCollider", tFrontCollider, Access::Private);
    f("fCurrentWalkSpeed", fCurrentWalkSpeed, Access::Private);
    f("tCurrentAngle", tCurrentAngle, Access::Private);
    f("fJumpForwardFactor", fJumpForwardFactor, Access::Private);
    f("fCurrentUpwardVelocity", fCurrentUpwardVelocity, Access::Private);
    f("fCurrentHeight", fCurrentHeight, Access::Private);
    f("fContactPointY", fContactPointY, Access::Private);
    f("bInAir", bInAir, Access::Private);
    f("bJumpFlag", bJumpFlag, Access::Private);
    f("bInJump", bInJump, Access::Private);
    f("bDiveFlag", bDiveFlag, Access::Private);
    f("bExecuteLand", bExecuteLand, Access::Private);
    f("bInStrafe", bInStrafe, Access::Private);
    f("bInDuck", bInDuck, Access::Private);
    f("fForwardAccleration", fForwardAccleration, Access::Private);
    f("tBlobShadowPlane", tBlobShadowPlane, Access::Private);
    f("CurrentDirection", CurrentDirection, Access::Private);
    f("hPatchesRandomizerCS", hPatchesRandomizerCS, Access::Private);
    f("hCheckPointsMainCS", hCheckPointsMainCS, Access::Private);
    f("hInGameScriptCS", hInGameScriptCS, Access::Private);
    f("hPitsMainControllerCS", hPitsMainControllerCS, Access::Private);
    f("hPowerupScriptCS", hPowerupScriptCS, Access::Private);
    f("hMissionsControllerCS", hMissionsControllerCS, Access::Private);
    f("hGlobalAchievementControllerCS", hGlobalAchievementControllerCS, Access::Private);
    f("hSoundManagerCS", hSoundManagerCS, Access::Private);
    f("hCameraControllerCS", hCameraControllerCS, Access::Private);
    f("hEnemyControllerCS", hEnemyControllerCS, Access::Private);
    f("hMenuScriptCS", hMenuScriptCS, Access::Private);
    f("hWidgetMenuScript", hWidgetMenuScript, Access::Private);
    f("hPlayerFrontColliderScriptCS", hPlayerFrontColliderScriptCS, Access::Private);
    f("hPlayerSidesColliderScriptCS", hPlayerSidesColliderScriptCS, Access::Private);
    f("hitInfo", hitInfo, Access::Private);
    f("bGroundhit", bGroundhit, Access::Private);
    f("fHorizontalDistance", fHorizontalDistance, Access::Private);
    f("fCurrentForwardSpeed", fCurrentForwardSpeed, Access::Private);
    f("fCurrentDistance", fCurrentDistance, Access::Private);
    f("fCurrentMileage", fCurrentMileage, Access::Private);
    f("fPitFallLerpValue", fPitFallLerpValue, Access::Private);
    f("fPitFallForwardSpeed", fPitFallForwardSpeed, Access::Private);
    f("fPitPositionX", fPitPositionX, Access::Private);
    f("fDeathAnimStartTime", fDeathAnimStartTime, Access::Private);
    f("iDeathAnimEndTime", iDeathAnimEndTime, Access::Private);
    f("JumpAnimationFirstTime", JumpAnimationFirstTime, Access::Private);
    f("HUDCamera", HUDCamera, Access::Private);
    f("tPauseButton", tPauseButton, Access::Private);
    f("tHUDGroup", tHUDGroup, Access::Private);
    f("swipeLogic", swipeLogic, Access::Private);
    f("iLanePosition", iLanePosition, Access::Private);
    f("iLastLanePosition", iLastLanePosition, Access::Private);
    f("bMouseReleased", bMouseReleased, Access::Private);
    f("bControlsEnabled", bControlsEnabled, Access::Private);
    f("directionQueue", directionQueue, Access::Private);
    f("bDirectionQueueFlag", bDirectionQueueFlag, Access::Private);
    f("fStartingWalkSpeed", fStartingWalkSpeed, Access::Private);
    f("fEndingWalkSpeed", fEndingWalkSpeed, Access::Private);
    f("fCurrentWalkAccleration", fCurrentWalkAccleration, Access::Private);
    f("fJumpPush", fJumpPush, Access::Private);
    f("fCurrentDistanceOnPath", fCurrentDistanceOnPath, Access::Private);
    f("swipeControlsEnabled", swipeControlsEnabled, Access::Private);
    f("fCurrentStrafePosition", fCurrentStrafePosition, Access::Private);
    f("fSpeedMultiplier", fSpeedMultiplier, Access::Private);
    f("saveMeDia", saveMeDia);
    f("moneyCanvas", moneyCanvas);
    f("DiamondRange", DiamondRange);
    f("diamondShow", diamondShow);
    f("givelifeCount", givelifeCount);
    f("bubble", bubble);
    f("respawnCounter", respawnCounter);
    f("iShownDiamondRange", iShownDiamondRange, Access::Private);
}

// Collaborators are looked up before they are checked, and the rig is set up only after the check,
// so no idle routine is started on a component that is about to be disabled.
void ControllerScriptCS::start() {
    _share = this;
    _adStatus.clear();
    chooseCharacter();
    findCollaborators();
    tPlayer = &transform();
    tPlayerRotation = transform().find("PlayerRotation");
    if (!hInGameScriptCS || !hCheckPointsMainCS || !hPatchesRandomizerCS || !hPitsMainControllerCS ||
        !swipeLogic || !tPlayerRotation) {
        debugLog(
            "EXCEPTION: ControllerScriptCS needs the child \"PlayerRotation\" and InGameScriptCS, "
            "CheckPointsMainCS, PatchesRandomizerCS, PitsMainControllerCS and SwipeControlsCS beside it. "
            "Check the user documentation.");
        setEnabled(false);
        return;
    }
    setUpRig();

    tBlobShadowPlane = transform().find("BlobShadowPlane");
    tPlayerSidesCollider = transformOf(scene().find("PlayerSidesCollider"));
    tFrontCollider = transformOf(scene().find("PlayerFrontCollider"));
    // The normal sizes are remembered here because restoreProbeScales() needs them to undo a duck.
    // They have to be read before anything resizes the colliders.
    if (tFrontCollider) v3BNCDefaultScale = tFrontCollider->localScale();
    if (tPlayerSidesCollider) v3BFCDefaultScale = tPlayerSidesCollider->localScale();

    bInAir = bGroundhit = bJumpFlag = bInJump = bDirectionQueueFlag = false;
    tCurrentAngle = fCurrentUpwardVelocity = fCurrentHeight = 0;
    iLanePosition = 0;
    directionQueue = SwipeControlsCS::SwipeDirection::Null;
    fCurrentDistance = fCurrentMileage = fPitFallLerpValue = fPitFallForwardSpeed = fPitPositionX = 0;
    fDeathAnimStartTime = 0;
    fCurrentDistanceOnPath = 50;
    fCurrentWalkSpeed = fStartingWalkSpeed;

    engine::SettingsStore& store = engine().store();
    // A stored choice wins over the member's default, and on a first start the default is written
    // out. Swipe is stored as 1, so ControlType::Swipe has to keep that value.
    if (store.hasKey("ControlsType"))
        swipeControlsEnabled = store.getInt("ControlsType") == static_cast<int>(ControlType::Swipe);
    else
        store.setInt("ControlsType", swipeControlsEnabled ? 1 : 0);

    // The rider already shows its running clip behind the menu; the step sound waits for
    // launchGame().
    stopSound(SoundManagerCS::CharacterSounds::Footsteps);
}

void ControllerScriptCS::onDestroy() {
    if (_share == this) _share = nullptr;
}

// Two settings are applied in turn and the later one wins. With "MyPlayer" at 1, entry 1 is shown
// first; if the equipped name then maps to entry 2, entry 2 is what remains. Values neither part
// recognises leave the active states as the scene has them.
void ControllerScriptCS::chooseCharacter() {
    const auto showOnly = [this](std::size_t shown) {
        // An index past the end switches off all the characters, since no entry matches it.
        for (std::size_t i = 0; i < playr.size(); ++i)
            if (playr[i]) playr[i]->setActive(i == shown);
    };
    engine::SettingsStore& store = engine().store();
    switch (store.getInt("MyPlayer", 0)) {
    case 1:
        showOnly(1);
        break;
    case 2:
        showOnly(2);
        break;
    case 3:
        showOnly(0);
        break;
    default:
        break;
    }
    const std::string equipped = store.getString("EquipedPlayer", "");
    if (equipped == "William")
        showOnly(0);
    else if (equipped == "Ethan")
        showOnly(1);
    else if (equipped == "Jake")
        showOnly(2);
}

// Nothing is reported here; start() checks the collaborators it cannot do without. The others may
// stay null and are tested where they are used.
void ControllerScriptCS::findCollaborators() {
    engine::Scene& s = scene();
    hPatchesRandomizerCS = getComponent<PatchesRandomizerCS>();
    hMissionsControllerCS = getComponent<MissionsControllerCS>();
    hGlobalAchievementControllerCS = getComponent<GlobalAchievementControllerCS>();
    hPlayerSidesColliderScriptCS = componentOf<PlayerSidesColliderScriptCS>(s, "PlayerSidesCollider");
    hPlayerFrontColliderScriptCS = componentOf<PlayerFrontColliderScriptCS>(s, "PlayerFrontCollider");
    hSoundManagerCS = componentOf<SoundManagerCS>(s, "SoundManager");
    hInGameScriptCS = getComponent<InGameScriptCS>();
    hPitsMainControllerCS = getComponent<PitsMainControllerCS>();
    hCheckPointsMainCS = getComponent<CheckPointsMainCS>();
    hPowerupScriptCS = getComponent<PowerupsMainControllerCS>();
    hEnemyControllerCS = componentOf<EnemyControllerCS>(s, "Enemy");
    hCameraControllerCS = componentOf<CameraControllerCS>(s, "Main Camera");
    swipeLogic = getComponent<SwipeControlsCS>();
    if (!hInGameScriptCS) return;
    // The answer is valid only once InGameScriptCS has searched the scene in its own start().
    // Asked earlier it is the default true, and the widget menu would not be looked up.
    if (hInGameScriptCS->isCustomMenuEnabled()) {
        hMenuScriptCS = componentOf<MenuScriptCS>(s, "MenuGroup");
        HUDCamera = componentOf<engine::Camera>(s, "HUDMainGroup/HUDCamera");
        tHUDGroup = transformOf(s.find("HUDMainGroup/HUDGroup"));
        tPauseButton = transformOf(s.find("HUDMainGroup/HUDGroup/HUDPause"));
    } else {
        hWidgetMenuScript = componentOf<WidgetMenuScript>(s, "UI Root (2D)");
    }
}

// The clip rig is preferred when both children exist. With neither, both animation pointers stay
// unset and the animation calls do nothing.
void ControllerScriptCS::setUpRig() {
    if (engine::GameObject* clipRig = gameObject().findChild("PlayerRotation/PlayerMesh/Prisoner")) {
        mecanimEnabled = false;
        aPlayer = clipRig->getComponent<engine::Animation>();
        if (aPlayer) startRoutine(playIdleAnimations(), "playIdleAnimations");
    } else if (engine::GameObject* stateRig =
                   gameObject().findChild("PlayerRotation/PlayerMesh/Prisoner(MecAnim)")) {
        mecanimEnabled = true;
        aPlayerMecAnim = stateRig->getComponent<engine::Animator>();
        // The authored pose is kept because fixedUpdate() puts the rig back to it on each step.
        v3DefaultPlayerAnimPosition = stateRig->transform().localPosition();
        v3DefaultPlayerAnimRotation = stateRig->transform().localEulerAngles();
    }
}

// Runs until launchGame() stops it by name. aPlayer is used without a test because setUpRig()
// starts the routine only when it exists.
engine::Routine ControllerScriptCS::playIdleAnimations() {
    for (;;) {
        if (!aPlayer->isPlaying("run")) {
            aPlayer->play("run");
            everyCharacterPlays("IdleRun");
            aPlayer->playQueued("run");
        }
        // The wait gives control back to the engine; without it the loop would not end and the
        // game would hang.
        co_await engine::WaitForFixedUpdate{};
    }
}

// The idle routine is stopped first. It restarts "run" whenever that clip is not playing, so it
// would cut into the jump and death clips during the run.
void ControllerScriptCS::launchGame() {
    stopRoutine("playIdleAnimations");
    if (hEnemyControllerCS) hEnemyControllerCS->iEnemyState = 2;
    if (mecanimEnabled) {
        setBool("RunAnim", true);
    } else if (aPlayer) {
        // togglePlayerAnimation(false) may have switched the component off during a pause, so it
        // is enabled before playing.
        aPlayer->setEnabled(true);
        aPlayer->setSpeed("run", runClipSpeed(fCurrentWalkSpeed, fStartingWalkSpeed));
        aPlayer->play("run");
        everyCharacterPlays("IdleRun");
    }
    playSound(SoundManagerCS::CharacterSounds::Footsteps);
}

// Affects the clip rig only, since aPlayer is not filled for the state-machine rig.
void ControllerScriptCS::togglePlayerAnimation(bool state) {
    if (aPlayer) aPlayer->setEnabled(state);
}

void ControllerScriptCS::toggleSwipeControls(bool state) {
    swipeControlsEnabled = state;
    engine().store().setInt("ControlsType", state ? 1 : 0);
    engine().store().save();
}

// The price text is refreshed even while frozen, because it can change behind a menu. The pause
// test comes before the death test, so the death wait is not checked during a pause.
void ControllerScriptCS::update() {
    showDiamondRange();
    if (hInGameScriptCS->isGamePaused()) return;
    // DeathScene() returns true just on the tick that sets up the game-over menu. While the death
    // animation runs the tick continues, but bControlsEnabled is already false, so swipes have no
    // effect.
    if (hInGameScriptCS->isEnergyZero() && DeathScene()) return;
    if (hInGameScriptCS->isCustomMenuEnabled()) getClicks();
    if (mecanimEnabled) {
        // Both strafe parameters are cleared before input is handled, so one that is set during a
        // tick lasts until the next unfrozen tick.
        setBool("StrafeLeftAnim", false);
        setBool("StrafeRightAnim", false);
    }
    if (bControlsEnabled) SwipeMovementControl();
}

void ControllerScriptCS::showDiamondRange() {
    // Written when the price changes, so the text is not rebuilt on every tick.
    if (!diamondShow || DiamondRange == iShownDiamondRange) return;
    iShownDiamondRange = DiamondRange;
    diamondShow->text = std::to_string(DiamondRange);
}

// The order matters: speed feeds the position, and the position feeds the shadow and colliders.
// startJump() runs last, so a jump requested now begins to rise, and gets its animation, on the
// next step.
void ControllerScriptCS::fixedUpdate() {
    if (mecanimEnabled && aPlayerMecAnim) {
        // The rig's own motion must not carry the rider away from where the path puts it.
        aPlayerMecAnim->transform().setLocalPosition(v3DefaultPlayerAnimPosition);
        aPlayerMecAnim->transform().setLocalEulerAngles(v3DefaultPlayerAnimRotation);
    }
    if (hInGameScriptCS->isGamePaused()) return;
    const float dt = engine().time().deltaTime;
    updateForwardSpeed(dt);
    placeRider(dt);
    placeShadowAndProbes();
    jumpCueAndLanding();
    startJump();
    // The last increase may carry the speed slightly past the end value, by less than one
    // increment; after that it stays put.
    if (fCurrentWalkSpeed < fEndingWalkSpeed) fCurrentWalkSpeed += fCurrentWalkAccleration * dt;
    if (!mecanimEnabled && aPlayer)
        aPlayer->setSpeed("run", runClipSpeed(fCurrentWalkSpeed, fStartingWalkSpeed));
}

// fCurrentForwardSpeed is a distance per step, not per second, because dt is already multiplied
// in. Code that changes it must keep that unit.
void ControllerScriptCS::updateForwardSpeed(float dt) {
    if (hPitsMainControllerCS->isFallingInPit()) {
        // In a pit the rider slides on until it passes the stored x. fPitFallLerpValue holds the
        // time the fall began, so the slowdown to 0.01 takes 1 / 3.5, about 0.29 seconds.
        if (tPlayer->position().x > fPitPositionX)
            fCurrentForwardSpeed = 0;
        else
            fCurrentForwardSpeed =
                lerp(fPitFallForwardSpeed, 0.01f, (engine().time().time - fPitFallLerpValue) * 3.5f);
    } else if (hInGameScriptCS->isEnergyZero()) {
        fCurrentForwardSpeed = 0;
    } else {
        // The factor amounts to 50 extra units per second whatever the walk speed. At 100 it is
        // 1.5, so with a dt of 0.02 the target rises from 2 to 3 per step during a jump. Walk
        // speed must not be zero.
        fJumpForwardFactor = 1 + 50 / fCurrentWalkSpeed;
        fForwardAccleration = bInAir ? 1.0f : 2.0f;
        float target = fCurrentWalkSpeed * dt;
        if (bInJump) target *= fJumpForwardFactor;
        // Easing toward the target avoids a jolt at take-off and landing. The weight in the air is
        // half that on the ground, so changes take longer there.
        fCurrentForwardSpeed = lerp(fCurrentForwardSpeed, target, dt * fForwardAccleration);
    }
}

void ControllerScriptCS::placeRider(float dt) {
    // Truncation goes toward zero, which gives tilt a dead zone: 0.9 and -0.9 both become 0, while
    // -1.7 becomes -1.
    const int s = swipeControlsEnabled ? iLanePosition : static_cast<int>(std::trunc(tiltValue()));

    // The position on the path is advanced first; the angle, direction and middle point are read
    // from the same object afterwards.
    fCurrentDistanceOnPath =
        hCheckPointsMainCS->SetNextMidPointandRotation(fCurrentDistanceOnPath, fCurrentForwardSpeed);
    // The position on the path counts within the current stretch, so the distance already covered
    // is added. With 50 on the path and 1000 covered, the total is 1050 and the mileage 87.5.
    fCurrentDistance = fCurrentDistanceOnPath + hPatchesRandomizerCS->getCoveredDistance();
    fCurrentMileage = fCurrentDistance / 12;

    tCurrentAngle = hCheckPointsMainCS->CurrentAngle;
    const glm::vec3 turn = tPlayerRotation->localEulerAngles();
    // Only the child is turned; the root keeps its rotation, and the lane offset is worked out
    // from the path direction instead.
    tPlayerRotation->setLocalEulerAngles({turn.x, -tCurrentAngle, turn.z});
    CurrentDirection = hCheckPointsMainCS->CurrentDir;

    const glm::vec3 h = lateralPlacement(s, dt);

    engine::RaycastHit hit;
    // The probe runs from 20 above the placement point to 100 below it, and the mask keeps
    // obstacles on other layers from counting as ground.
    bGroundhit =
        engine().physics().linecast(h + glm::vec3(0, 20, 0), h + glm::vec3(0, -100, 0), hit, kGroundMask);
    // The last ground found is kept when the probe misses, so the shadow keeps its slope over a
    // gap.
    if (bGroundhit) hitInfo = {hit.point, hit.normal};

    // During a pit fall the ground counts as missing even if the probe hits something, so the
    // rider cannot land on it.
    if (!bGroundhit || hPitsMainControllerCS->isFallingInPit()) {
        fContactPointY = kNoGround;
        // This is the first step of a fall without a jump. A jump has set bInAir beforehand, so
        // its upward velocity is not wiped here. A second probe has to miss as well before the gap
        // is treated as a pit.
        if (!bInAir) {
            if (!bInJump && pitConfirmed(h, s)) hPitsMainControllerCS->setPitValues();
            bInAir = true;
            fCurrentUpwardVelocity = 0;
            fCurrentHeight = tPlayer->position().y;
        }
    } else {
        fContactPointY = hit.point.y;
    }

    glm::vec3 position = tPlayer->position();
    if (bInAir) {
        if (bDiveFlag)
            integrateDive(dt);
        else
            integrateJump(dt);
        position.y = fCurrentHeight;
    } else {
        // On the ground the height comes straight from the contact point, with 0.6 of clearance,
        // so slopes are followed without any integration.
        position.y = fContactPointY + 0.6f;
    }
    // Sideways and forward placement come from the path even in the air; only the height is
    // integrated.
    position.x = h.x;
    position.z = h.z;
    tPlayer->setPosition(position);
}

// Turns a lane or tilt step into a world position beside the middle of the path. The side vector
// is the path direction turned by 90 degrees; a zero direction is not normalized, which would give
// invalid numbers.
glm::vec3 ControllerScriptCS::lateralPlacement(int s, float dt) {
    const glm::vec3 turned = CheckPointsMainCS::RotateY0Vector(CurrentDirection, 90);
    glm::vec2 side{turned.x, turned.z};
    if (glm::dot(side, side) > 0) side = glm::normalize(side);

    if (swipeControlsEnabled) {
        const float target = static_cast<float>(s);
        // The strafe position moves at fSpeedMultiplier lanes per second, whatever the step
        // length.
        const float step = fSpeedMultiplier * dt;
        if (fCurrentStrafePosition != target) {
            // A lane change into an outer lane ends a duck: the probes grow back.
            if (s != 0) restoreProbeScales();
            const bool rising = fCurrentStrafePosition < target;
            fCurrentStrafePosition += rising ? step : -step;
            // The comparison depends on the direction of travel, so a step that passes the target
            // still ends the change. Snapping to the exact lane makes the inequality test above
            // fail on later steps.
            if (rising ? fCurrentStrafePosition >= target : fCurrentStrafePosition <= target) {
                fCurrentStrafePosition = target;
                switchStrafeToSprint();
            }
        }
        // Position 0.5 gives -12.5 and position 1 would give -25, which is cut to -20. The rider
        // therefore reaches the outer lane at 0.8 and the rest of the change shows no movement.
        fHorizontalDistance = std::clamp(-25 * fCurrentStrafePosition, -20.0f, 20.0f);
    } else {
        // The easing weight grows with forward speed, so a standing rider does not drift. With a
        // speed of 2 per step and s at 1, the offset goes from 0 to -4, then to -7.6, and stops at
        // -20.
        fHorizontalDistance =
            std::clamp(lerp(fHorizontalDistance, static_cast<float>(-s) * 40, fCurrentForwardSpeed * 0.05f),
                       -20.0f, 20.0f);
    }

    // The middle point is two-dimensional: its y component holds the world z.
    const glm::vec2 mid = hCheckPointsMainCS->Current_MidPoint;
    return {mid.x + side.x * fHorizontalDistance, tPlayerRotation->position().y,
            mid.y + side.y * fHorizontalDistance};
}

float ControllerScriptCS::tiltValue() const {
    const engine::ScreenInfo& screen = engine().app().screen;
    if (engine().app().isEditor()) {
        // The pointer's distance from the middle of the screen stands in for the tilt.
        const float half = static_cast<float>(screen.width) / 2;
        // On a screen 800 wide, a pointer at 600 gives 0.5 * 4.5 = 2.25, which placeRider() cuts
        // to 2.
        return (engine().input().pointerPosition().x - half) / half * 4.5f;
    }
    // The sign of the sideways reading is flipped when the screen is wider than it is high.
    const float orientation = screen.height >= screen.width ? 1.0f : -1.0f;
    return orientation * engine().input().acceleration().x * 4.5f;
}

// Looks again 5 units to one side, chosen by the sign of s, with 0 counted as positive. Ground
// found there means the first miss was a narrow gap and not a pit.
bool ControllerScriptCS::pitConfirmed(const glm::vec3& h, int s) {
    const float z = s < 0 ? -5.0f : 5.0f;
    engine::RaycastHit hit;
    return !engine().physics().linecast(h + glm::vec3(1, 20, z), h + glm::vec3(0, -100, z), hit, kGroundMask);
}

// Velocity is updated before height, and limited so that a fall gets no faster than the take-off.
// From 100 with a dt of 0.02 it drops to 89, and the height rises by 89 * 0.02 / 1.4, about 1.27.
void ControllerScriptCS::integrateJump(float dt) {
    fCurrentUpwardVelocity = std::clamp(fCurrentUpwardVelocity - kGravity * dt, -fJumpPush, fJumpPush);
    fCurrentHeight += fCurrentUpwardVelocity * dt / 1.4f;
    if (fCurrentHeight >= fContactPointY) return;
    // The height is set to the contact point because the step usually ends below it; without this
    // the rider would sink into the ground for a moment.
    fCurrentHeight = fContactPointY;
    bInAir = false;
    bInJump = false;
    // A dead rider must not go back to the running animation, which would replace the death one.
    if (bDiveFlag || hInGameScriptCS->isEnergyZero()) return;
    if (mecanimEnabled) {
        setBool("JumpAnim", false);
        setBool("RunAnim", true);
        everyCharacterPlays("IdleRun");
    } else if (aPlayer) {
        aPlayer->crossFade("run", 0.1f);
    }
}

// Falls with far stronger gravity than a jump and without the 1.4 divisor, so a dive cuts the jump
// short. In a pit the descent is a steady 40 units per second instead.
void ControllerScriptCS::integrateDive(float dt) {
    fCurrentUpwardVelocity = std::clamp(fCurrentUpwardVelocity - kDiveGravity * dt, -fJumpPush, fJumpPush);
    if (hPitsMainControllerCS->isFallingInPit()) {
        fCurrentHeight -= 40 * dt;
        if (hInGameScriptCS->isCustomMenuEnabled() && hMenuScriptCS) hMenuScriptCS->hideHUDElements();
    } else {
        fCurrentHeight += fCurrentUpwardVelocity * dt;
    }
    if (fCurrentHeight > fContactPointY) return;
    fCurrentHeight = fContactPointY;
    bInAir = false;
    bInJump = false;
    if (mecanimEnabled) {
        setBool("JumpAnim", false);
        everyCharacterPlaysWithSound("RunJump2", SoundManagerCS::CharacterSounds::JumpLand);
    }
    // A dive that reaches the ground passes straight into a duck.
    duckPlayer();
    bDiveFlag = false;
}

void ControllerScriptCS::placeShadowAndProbes() {
    glm::vec3 turn{0};
    if (tBlobShadowPlane) {
        // The normal is zero until ground has been found once, and normalizing it would give
        // invalid numbers.
        if (glm::dot(hitInfo.normal, hitInfo.normal) > 0)
            tBlobShadowPlane->setRotation(glm::rotation(glm::vec3(0, 1, 0), glm::normalize(hitInfo.normal)));
        glm::vec3 p = tBlobShadowPlane->position();
        // The 0.7 lifts the shadow above the surface. Over a gap the contact height is -10000, so
        // the shadow drops out of view.
        p.y = fContactPointY + 0.7f;
        tBlobShadowPlane->setPosition(p);
        const glm::vec3 e = tBlobShadowPlane->localEulerAngles();
        // Slope comes from the ground and yaw from the rider. The colliders reuse this turn below;
        // without a shadow plane they get a zero rotation.
        turn = {e.x, tPlayerRotation->localEulerAngles().y, e.z};
        tBlobShadowPlane->setLocalEulerAngles(turn);
    }
    const glm::vec3 rider = tPlayer->position();
    if (tPlayerSidesCollider) {
        tPlayerSidesCollider->setPosition(rider + glm::vec3(0, 5, 0));
        tPlayerSidesCollider->setLocalEulerAngles(turn);
    }
    if (tFrontCollider) {
        // The offsets are along world axes: the front probe sits 7 further in x and 4.5 up,
        // whatever the heading.
        tFrontCollider->setPosition(rider + glm::vec3(7, 4.5f, 0));
        tFrontCollider->setLocalEulerAngles(turn);
    }
}

// JumpAnimationFirstTime acts as a latch: the cue clears it and the landing after a jump sets it
// again, so one jump gives one cue. Requiring bInJump keeps falls off an edge from playing it.
void ControllerScriptCS::jumpCueAndLanding() {
    if (!bInAir && bExecuteLand) {
        bExecuteLand = false;
        JumpAnimationFirstTime = true;
    }
    if (!(bInAir && JumpAnimationFirstTime && bInJump)) return;
    JumpAnimationFirstTime = false;
    bInDuck = false;
    using Sound = SoundManagerCS::CharacterSounds;
    if (mecanimEnabled) {
        setBool("JumpAnim", true);
        everyCharacterPlaysWithSound("RunJump1", Sound::JumpLand);
    } else {
        restoreProbeScales();
        // The clip is rewound first so that a second jump does not blend into the point where the
        // previous one stopped.
        if (aPlayer) aPlayer->rewind("jump");
        everyCharacterPlaysWithSound("RunJump1", Sound::JumpLand);
        if (aPlayer) aPlayer->crossFade("jump", 0.1f);
        const int r = engine().random().range(0, 2);
        everyCharacterPlaysWithSound(r == 1 ? "RunJump1" : "RunJump2", Sound::JumpLand);
    }
}

// Consumes the request flag, so one request gives one jump. Setting bInAir here makes placeRider()
// integrate the take-off instead of treating the next step as ground or as the start of a fall.
void ControllerScriptCS::startJump() {
    if (!bJumpFlag) return;
    bExecuteLand = bInJump = bInAir = true;
    bJumpFlag = false;
    if (mecanimEnabled) {
        setBool("RunAnim", false);
        setBool("DuckAnim", false);
    }
    fCurrentUpwardVelocity = fJumpPush;
    fCurrentHeight = tPlayer->position().y;
    countForProgress(MissionsControllerCS::MissionTypes::Jump);
}

// Called on each unfrozen tick while the energy is below 1. A start time of 0 means the sequence
// has not begun; the first call prepares it, and later calls wait. Starting at 12.0 with an end
// time of 3, the menu is set up on the first tick at or after 15.0.
bool ControllerScriptCS::DeathScene() {
    // Ends a jump in progress, so the next fixed step sets the rider on the ground below instead
    // of leaving it in mid-air.
    bInAir = false;
    tPlayerRotation->setLocalEulerAngles({0, 0, 0});
    const float now = engine().time().time;
    if (fDeathAnimStartTime == 0) {
        stopSound(SoundManagerCS::CharacterSounds::Footsteps);
        bControlsEnabled = false;
        if (saveMeDia) saveMeDia->setActive(true);
        if (mecanimEnabled) {
            setBool("DeathAnim", true);
            everyCharacterPlays("Death");
            setBool("RunAnim", false);
        } else {
            if (aPlayer) aPlayer->crossFade("death", 0.1f);
            everyCharacterPlays("Death");
        }
        if (hEnemyControllerCS) hEnemyControllerCS->playDeathAnimation();
        if (hInGameScriptCS->isCustomMenuEnabled() && hMenuScriptCS) hMenuScriptCS->hideHUDElements();
        // While this stays non-zero a later death skips the preparation above, so it has to be 0
        // again before the sequence can replay.
        fDeathAnimStartTime = now;
        return false;
    }
    if (now - fDeathAnimStartTime >= static_cast<float>(iDeathAnimEndTime)) {
        hInGameScriptCS->setupDeathMenu();
        return true;
    }
    return false;
}

void ControllerScriptCS::everyCharacterPlays(std::string_view state) {
    for (engine::Animator* a : players)
        if (a) a->play(state);
}

// The sound is requested once per character present, before its animation; with no characters
// there is no sound at all.
void ControllerScriptCS::everyCharacterPlaysWithSound(std::string_view state,
                                                      SoundManagerCS::CharacterSounds sound) {
    for (engine::Animator* a : players) {
        if (!a) continue;
        playSound(sound);
        a->play(state);
    }
}

// Undoes the shrinking of the colliders during a duck, using the sizes start() recorded.
void ControllerScriptCS::restoreProbeScales() {
    if (tFrontCollider) tFrontCollider->setLocalScale(v3BNCDefaultScale);
    if (tPlayerSidesCollider) tPlayerSidesCollider->setLocalScale(v3BFCDefaultScale);
}

// Does nothing without an animator, so callers need to know only which kind of rig is in use.
void ControllerScriptCS::setBool(std::string_view parameter, bool value) {
    if (aPlayerMecAnim) aPlayerMecAnim->setBool(parameter, value);
}

void ControllerScriptCS::playSound(SoundManagerCS::CharacterSounds sound) {
    if (hSoundManagerCS) hSoundManagerCS->playSound(sound);
}

void ControllerScriptCS::stopSound(SoundManagerCS::CharacterSounds sound) {
    if (hSoundManagerCS) hSoundManagerCS->stopSound(sound);
}

// One event feeds both counters. The number is reused for the achievement type, so the two enums
// must keep matching values for the types passed in here.
void ControllerScriptCS::countForProgress(MissionsControllerCS::MissionTypes type) {
    if (hMissionsControllerCS) hMissionsControllerCS->incrementMissionCount(type);
    if (hGlobalAchievementControllerCS)
        hGlobalAchievementControllerCS->incrementAchievementCount(
            static_cast<GlobalAchievementControllerCS::GlobalAchievementTypes>(type));
}

} // namespace lanechase
