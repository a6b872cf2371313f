// The command side of the runner: swipes and keys become lane changes, jumps, ducks and dives; a
// one-command queue holds what arrives at the wrong moment; the HUD pause button and the stumble.
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/run/InGameScriptCS.h"
#include "game/runner/CameraControllerCS.h"
#include "game/runner/ControllerScriptCS.h"
#include "game/runner/EnemyControllerCS.h"
#include "game/runner/PlayerFrontColliderScriptCS.h"
#include "game/runner/PlayerSidesColliderScriptCS.h"

namespace lanechase {

using Direction = SwipeControlsCS::SwipeDirection;
using Sound = SoundManagerCS::CharacterSounds;

// Works in a fixed order: the queued command, the end of a finished duck, one swipe, then one key.
// A queued jump waits until bInAir clears and a queued duck until bInDuck clears, so a command
// that came too early is held, not lost.
void ControllerScriptCS::SwipeMovementControl() {
    if (bDirectionQueueFlag) {
        if (directionQueue == Direction::Jump && !bInAir) {
            bJumpFlag = true;
            bDirectionQueueFlag = false;
        } else if (directionQueue == Direction::Duck && !bInDuck) {
            // The queue is checked before endDuckIfOver clears bInDuck, so a queued duck starts on
            // the call after the one that ended the previous duck.
            duckPlayer();
            bDirectionQueueFlag = false;
        }
    }

    // True means a duck ended with a dive pending; swipes, keys and the pointer release are then
    // not read in this call.
    if (endDuckIfOver()) return;

    const Direction swipe = swipeLogic->getSwipeDirection();
    if (swipe != Direction::Null) {
        bMouseReleased = false;
        switch (swipe) {
        case Direction::Duck:
            commandDuck();
            break;
        case Direction::Jump:
            commandJump();
            break;
        case Direction::Right:
            // Under tilt steering sideways swipes are ignored, while jump and duck swipes still
            // count. The lane keys below do not test this flag.
            if (swipeControlsEnabled) commandLane(1, StrafeDirection::Strafe_Right);
            break;
        case Direction::Left:
            if (swipeControlsEnabled) commandLane(-1, StrafeDirection::Strafe_Left);
            break;
        case Direction::Null:
            break;
        }
    }

    const engine::Input& input = engine().input();
    // getClicks reads this flag for the same release, so it can tell a swipe from a tap only if it
    // runs before this line in the frame.
    if (input.pointerReleased()) bMouseReleased = true;

    using engine::Key;
    const auto pressed = [&input](Key a, Key b) { return input.getKeyDown(a) || input.getKeyDown(b); };
    if (pressed(Key::W, Key::Up))
        commandJump();
    else if (pressed(Key::D, Key::Right))
        commandLane(1, StrafeDirection::Strafe_Right);
    else if (pressed(Key::A, Key::Left))
        commandLane(-1, StrafeDirection::Strafe_Left);
    else if (pressed(Key::S, Key::Down))
        commandDuck();
}

// Detects the end of a duck by the slide-to-run transition on the state-machine rig, or by the
// slide clip having stopped on the clip rig, then undoes what duckPlayer changed. Returns true
// only when a dive is pending.
bool ControllerScriptCS::endDuckIfOver() {
    const bool over =
        mecanimEnabled ? aPlayerMecAnim && aPlayerMecAnim->currentTransitionName() == "Base.Slide -> Base.Run"
                       : bInDuck && !isPlayingDuck();
    if (!over) return false;
    playSound(Sound::Footsteps);
    const glm::vec3 turn = tPlayerRotation->localEulerAngles();
    // Only the roll is cleared; pitch and the path heading in y are kept.
    tPlayerRotation->setLocalEulerAngles({turn.x, turn.y, 0});
    if (tBlobShadowPlane) {
        const glm::vec3 p = tBlobShadowPlane->localPosition();
        tBlobShadowPlane->setLocalPosition({0, p.y, p.z});
    }
    bInDuck = false;
    restoreProbeScales();
    // With a dive pending the run animation is not started, and the caller stops there too.
    if (bDiveFlag) return true;
    if (mecanimEnabled) {
        setBool("DuckAnim", false);
        setBool("RunAnim", true);
    } else if (aPlayer) {
        aPlayer->crossFadeQueued("run", 0.5f);
    }
    everyCharacterPlays("IdleRun");
    return false;
}

// The queue has a single slot, so a jump asked for in the air replaces any command already
// waiting. On the ground only the flag is set; the jump itself starts on a physics tick.
void ControllerScriptCS::commandJump() {
    if (bInAir) {
        bDirectionQueueFlag = true;
        directionQueue = Direction::Jump;
    } else {
        bJumpFlag = true;
    }
}

// Three cases: already ducking queues another duck, on the ground ducks at once, and in the air
// asks for a dive instead.
void ControllerScriptCS::commandDuck() {
    if (bInDuck) {
        bDirectionQueueFlag = true;
        directionQueue = Direction::Duck;
    } else if (!bInAir) {
        duckPlayer();
    } else {
        bDiveFlag = true;
    }
}

// Steps of one, with the check below, keep iLanePosition within -1 to 1. From lane 0 a step of 1
// gives lane 1 and remembers 0; a second step of 1 is refused; a step of -1 then returns to 0 and
// remembers 1.
void ControllerScriptCS::commandLane(int step, StrafeDirection direction) {
    if (iLanePosition == step) return; // already in the outer lane on that side
    iLastLanePosition = iLanePosition;
    iLanePosition += step;
    strafePlayer(direction);
}

// Only animates: commandLane has already changed the lane. bInStrafe is set only on the ground,
// where isInAir also counts a pending jump or dive as airborne.
void ControllerScriptCS::strafePlayer(StrafeDirection direction) {
    const bool right = direction == StrafeDirection::Strafe_Right;
    if (mecanimEnabled) {
        setBool(right ? "StrafeRightAnim" : "StrafeLeftAnim", true);
        if (!isInAir()) bInStrafe = true;
        return;
    }
    const std::string_view clip = right ? "right" : "left";
    everyCharacterPlaysWithSound(clip, Sound::strafe);
    if (!aPlayer) return;
    if (isInAir()) {
        aPlayer->setSpeed(clip, 2);
        aPlayer->play(clip);
    } else {
        // Stopping a clip that still plays lets a second quick change to the same side start it
        // from the beginning.
        if (aPlayer->isPlaying(clip)) aPlayer->stop(clip);
        aPlayer->setSpeed(clip, 1.75f);
        aPlayer->crossFade(clip, 0.01f);
        bInStrafe = true;
    }
}

// Leaves bInStrafe as it is when energy is zero or the rider is airborne. Needs hInGameScriptCS to
// be set.
void ControllerScriptCS::switchStrafeToSprint() {
    if (hInGameScriptCS->isEnergyZero() || isInAir()) return;
    if (mecanimEnabled)
        setBool("RunAnim", true);
    else if (aPlayer)
        aPlayer->crossFade("run", 0.1f);
    everyCharacterPlays("IdleRun");
    bInStrafe = false;
}

void ControllerScriptCS::duckPlayer() {
    bInDuck = true;
    stopSound(Sound::Footsteps);
    if (!mecanimEnabled && aPlayer) {
        aPlayer->setSpeed("slide", 1.4f);
        aPlayer->crossFade("slide", 0.1f);
    }
    everyCharacterPlays("Slide");
    // Half of the scale saved at creation, not of the current one, so repeated ducks do not shrink
    // the probes further. endDuckIfOver restores them.
    if (tFrontCollider) tFrontCollider->setLocalScale(v3BNCDefaultScale / 2.0f);
    if (tPlayerSidesCollider) tPlayerSidesCollider->setLocalScale(v3BFCDefaultScale / 2.0f);
    countForProgress(MissionsControllerCS::MissionTypes::Duck);
    // The clip rig ends a duck when its slide clip stops, so the duck lasts as long as the slide; the
    // state-machine rig ends it through its slide-to-run transition.
    bInDuck = !mecanimEnabled && aPlayer != nullptr;
}

bool ControllerScriptCS::isPlayingDuck() const {
    // With no energy a duck counts as over, so on the clip rig endDuckIfOver closes it even if the
    // slide clip still plays.
    if (hInGameScriptCS->isEnergyZero()) return false;
    if (mecanimEnabled) return aPlayerMecAnim && aPlayerMecAnim->getBool("DuckAnim");
    return aPlayer && aPlayer->isPlaying("slide");
}

void ControllerScriptCS::getClicks() {
    const engine::Input& input = engine().input();
    // A release that ends a recognised swipe is no tap.
    if (!input.pointerReleased() || !bMouseReleased) return;
    if (!tHUDGroup || !tPauseButton || !HUDCamera || tHUDGroup->localPosition().z != 0) return;
    const glm::vec3 button = HUDCamera->worldToScreenPoint(tPauseButton->position());
    // The tap area is a square centred on the button, a sixth of the screen width per side. At
    // width 1080 the side is 180, so a button at x 540 takes taps from 450 up to, but not
    // including, 630.
    const float side = static_cast<float>(engine().app().screen.width / 6);
    const glm::vec2 corner{button.x - side / 2, button.y - side / 2};
    const glm::vec2 p = input.pointerPosition();
    if (p.x >= corner.x && p.x < corner.x + side && p.y >= corner.y && p.y < corner.y + side)
        hInGameScriptCS->pauseGame();
}

// Puts the rider back in the lane held before the last change: a stumble after moving from 0 to 1
// returns to 0. What follows depends on the enemy's state.
void ControllerScriptCS::processStumble() {
    if (hCameraControllerCS) hCameraControllerCS->fCamShakeImpulse = 1.0f;
    iLanePosition = iLastLanePosition;
    if (hEnemyControllerCS &&
        (hEnemyControllerCS->iEnemyState == 2 || hEnemyControllerCS->iEnemyState == 3)) {
        // A stumble while the state is already 2 or 3 is handled as an obstacle collision, and the
        // return skips reactivating the probes.
        hEnemyControllerCS->iEnemyState = 0;
        hInGameScriptCS->collidedWithObstacle();
        return;
    }
    if (hEnemyControllerCS) {
        // From here until the state leaves 2 and 3, another stumble takes the branch above.
        hEnemyControllerCS->iEnemyState = 2;
        hEnemyControllerCS->fStumbleStartTime = engine().time().time;
    }
    if (!mecanimEnabled) {
        if (aPlayer) aPlayer->playQueued("run");
        everyCharacterPlays("IdleRun");
    }
    if (hPlayerFrontColliderScriptCS) hPlayerFrontColliderScriptCS->activateCollider();
    if (hPlayerSidesColliderScriptCS) hPlayerSidesColliderScriptCS->activateCollider();
}

} // namespace lanechase
