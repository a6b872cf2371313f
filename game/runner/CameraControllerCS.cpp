/*
 * Places the camera from the rider's position and the path heading. update() watches the energy
 * and switches to the death view, and fixedUpdate() eases distance and yaw before it positions the
 * camera for the current state. launchGame() starts the following; until then the position is left
 * alone apart from shakes. Shakes are added last, on top of the position just computed.
 */
#include "game/runner/CameraControllerCS.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/run/InGameScriptCS.h"
#include "game/runner/ControllerScriptCS.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace lanechase {

namespace {

// The weight is clamped so that a long step lands on the target instead of passing it: dt * 50
// with a dt of 0.03 gives 1.5, which counts as 1.
float lerp(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

// Rounded 180 / pi, close enough for a camera direction.
constexpr float kDegreesPerRadian = 57.3f;
constexpr float kFollowDistance = 45;
constexpr float kDeathDistance = 60;
constexpr float kDeathRise = 30;
constexpr float kDeathPitch = 40;

} // namespace

void CameraControllerCS::reflect(engine::Fields& f) {
    using engine::Access;
    f("tPlayer", tPlayer, Access::Private);
    f("tCamera", tCamera, Access::Private);
    f("tPlayerMesh", tPlayerMesh, Access::Private);
    f("hInGameScriptCS", hInGameScriptCS, Access::Private);
    f("hControllerScriptCS", hControllerScriptCS, Access::Private);
    f("fCameraLerpValue", fCameraLerpValue, Access::Private);
    f("fCameraDistance", fCameraDistance, Access::Private);
    f("v3CamDirection", v3CamDirection, Access::Private);
    f("fCurrentCamDir", fCurrentCamDir, Access::Private);
    f("fCameraRotationX", fCameraRotationX, Access::Private);
    f("fCameraRotationZ", fCameraRotationZ, Access::Private);
    f("fCameraPositionY", fCameraPositionY);
    f("fCameraPositionX", fCameraPositionX);
    f("iCameraState", iCameraState, Access::Private);
    f("fCamShakeImpulse", fCamShakeImpulse, Access::Private);
}

// Without a "Player" object the pointers are not filled here, and the two tick methods return
// early on null. A rider without the mesh child is followed by its root instead.
void CameraControllerCS::start() {
    engine::Scene& s = scene();
    tCamera = &transform();
    if (engine::GameObject* player = s.find("Player")) {
        tPlayer = &player->transform();
        hInGameScriptCS = player->getComponent<InGameScriptCS>();
        hControllerScriptCS = player->getComponent<ControllerScriptCS>();
        engine::GameObject* mesh = player->findChild("PlayerRotation/PlayerMesh");
        tPlayerMesh = mesh ? &mesh->transform() : tPlayer;
    }
    // Pitch and roll are taken from the scene once, because fixedUpdate() rewrites all three
    // angles and drives only the yaw.
    const glm::vec3 angles = tCamera->localEulerAngles();
    fCameraRotationX = angles.x;
    fCameraRotationZ = angles.z;
    iCameraState = 0;
    fCamShakeImpulse = 0;
}

void CameraControllerCS::update() {
    if (!hInGameScriptCS) return;
    // The death view is entered while the world still runs, before the game-over set-up freezes
    // it. To go back to following, the energy must be raised first, or the next unfrozen tick
    // selects state 2 again.
    if (!hInGameScriptCS->isGamePaused() && hInGameScriptCS->isEnergyZero()) iCameraState = 2;
}

// There is no pause test, so the easing goes on while the world is frozen and the death view can
// settle behind the menu.
void CameraControllerCS::fixedUpdate() {
    if (!tPlayer || !hControllerScriptCS || !tPlayerMesh) return;
    const float dt = engine().time().deltaTime;
    const float heading = hControllerScriptCS->tCurrentAngle;

    // The state branches below set the target after this line, so a new target takes effect on the
    // next step. From 30 toward 45 with a dt of 0.02, the distance becomes 30.45.
    fCameraDistance = lerp(fCameraDistance, fCameraLerpValue, dt * 1.5f);
    fCurrentCamDir = lerp(fCurrentCamDir, 90 - heading, dt * 4);
    tCamera->setLocalEulerAngles({fCameraRotationX, fCurrentCamDir, fCameraRotationZ});
    // Heading 0 gives (-1, 0, 0), a camera on the low-x side of the rider; heading 90 gives about
    // (0, 0, -1).
    v3CamDirection = rotateAlongY({-1, 0, 0}, -heading);

    const glm::vec3 rider = tPlayer->position();
    if (iCameraState == 1) {
        fCameraLerpValue = kFollowDistance;
        const float z = lerp(tCamera->position().z,
                             tPlayerMesh->position().z + v3CamDirection.z * fCameraDistance, dt * 50);
        // Height is a fixed value here, so jumps do not move the camera. At heading 0, distance 45
        // and rider x 200, the default offset puts the camera at x 145 and y 35.
        tCamera->setPosition(
            {rider.x + v3CamDirection.x * fCameraDistance + fCameraPositionX, fCameraPositionY, z});
    } else if (iCameraState == 2) {
        fCameraLerpValue = kDeathDistance;
        tCamera->setPosition(rider + v3CamDirection * fCameraDistance + glm::vec3{0, kDeathRise, 0});
        // The angles are read back so that only the pitch changes and the yaw set above survives.
        glm::vec3 angles = tCamera->localEulerAngles();
        angles.x = lerp(angles.x, kDeathPitch, dt * 25);
        tCamera->setLocalEulerAngles(angles);
    }

    if (fCamShakeImpulse > 0) shakeCamera();
}

void CameraControllerCS::setCameraShakeImpulseValue(int value) {
    static constexpr std::array<float, 5> kImpulses{1.0f, 2.0f, 1.3f, 1.5f, 1.3f};
    if (value >= 1 && value <= 5) fCamShakeImpulse = kImpulses[static_cast<std::size_t>(value - 1)];
}

glm::vec3 CameraControllerCS::rotateAlongY(const glm::vec3& v, float angle) {
    const float a = angle / kDegreesPerRadian;
    const float c = std::cos(a);
    const float s = std::sin(a);
    return {v.x * c + v.z * s, 0, -v.x * s + v.z * c};
}

void CameraControllerCS::shakeCamera() {
    engine::Random& random = engine().random();
    const float up = random.range(-fCamShakeImpulse, fCamShakeImpulse);
    const float side = random.range(-fCamShakeImpulse, fCamShakeImpulse);
    tCamera->translate({0, up, side});
    // The decay is proportional: with a dt of 0.02 each step keeps 92 percent, so 1.3 becomes
    // 1.196. Such a decay would not reach zero by itself, hence the cut-off at 0.01.
    fCamShakeImpulse -= 4 * engine().time().deltaTime * fCamShakeImpulse;
    if (fCamShakeImpulse < 0.01f) fCamShakeImpulse = 0;
}

} // namespace lanechase
