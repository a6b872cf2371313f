#pragma once
#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace engine {
class Transform;
}

namespace lanechase {

class ControllerScriptCS;
class InGameScriptCS;

// The follow camera on "Main Camera": keeps behind the rider during a run, turns with the path,
// pulls back and up when the rider dies and shakes after hits. Before the run it only keeps its yaw;
// its place in the main menu and the launch belongs to the launch sequence.
class CameraControllerCS : public engine::Component {
    ENGINE_COMPONENT(CameraControllerCS)
public:
    engine::Transform* tPlayer = nullptr;     // the rider root
    engine::Transform* tCamera = nullptr;     // the camera moved
    engine::Transform* tPlayerMesh = nullptr; // the rider model; its z is followed
    InGameScriptCS* hInGameScriptCS = nullptr;
    ControllerScriptCS* hControllerScriptCS = nullptr; // read for the path heading
    float fCameraLerpValue = 0;                        // target camera distance
    float fCameraDistance = 30;                        // current distance, eased toward the target
    glm::vec3 v3CamDirection{0};                       // ground-plane unit vector rider -> camera
    float fCurrentCamDir = 90;                         // yaw, eased toward 90 - path heading
    float fCameraRotationX = 0;                        // local pitch kept while the yaw changes
    float fCameraRotationZ = 0;                        // local roll kept while the yaw changes
    float fCameraPositionY = 35;                       // camera height while following
    float fCameraPositionX = -10;                      // x offset added while following
    int iCameraState = 0;                              // 0 idle, 1 following, 2 death view
    float fCamShakeImpulse = 0;                        // current shake amplitude

    void reflect(engine::Fields& f) override;
    void start() override;
    void update() override;
    void fixedUpdate() override;

    void launchGame() { iCameraState = 1; }
    // 1 to 5 give 1.0, 2.0, 1.3, 1.5, 1.3; other values leave the impulse as it is.
    void setCameraShakeImpulseValue(int value);
    // v turned about the vertical axis by `angle` degrees, with its height dropped.
    static glm::vec3 rotateAlongY(const glm::vec3& v, float angle);
    // Jolts the camera sideways and up by up to the impulse, then lets the impulse die down.
    void shakeCamera();
};

} // namespace lanechase
