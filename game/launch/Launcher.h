#pragma once
#include "engine/core/Component.h"

namespace engine {
class Animator;
class Camera;
class Collider;
class GameObject;
} // namespace engine

namespace lanechase {

class CameraControllerCS;
class InGameScriptCS;
class MenuScriptCS;

// The run-up: once `runnn` is set the rider and the enemy run side by side along their right axes
// until something tagged "Launcher" enters this object's trigger volume; then the game camera
// takes over, the run is launched and this object removes itself, so it happens once per scene.
class Launcher : public engine::Component {
    ENGINE_COMPONENT(Launcher)
public:
    engine::Camera* mainCam = nullptr;       // the game camera, switched on at launch
    engine::Camera* startupCam = nullptr;    // the intro camera, its object deactivated at launch
    engine::GameObject* player = nullptr;    // moved during the run-up
    engine::GameObject* enemy = nullptr;     // moved during the run-up, a little slower
    bool go = false;                         // set by Play(); nothing reads it
    bool runnn = false;                      // the run-up is under way
    engine::GameObject* startAnim = nullptr; // hidden at creation, shown at launch
    engine::GameObject* rot = nullptr;
    engine::Animator* playerAnimator = nullptr;
    engine::Animator* enemyAnimator = nullptr;

    void reflect(engine::Fields& f) override;
    void start() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;

    void PlayerRun() { runnn = true; }
    void Play() { go = true; }

private:
    InGameScriptCS* rInGameScript = nullptr;
    MenuScriptCS* handleTap = nullptr;
    CameraControllerCS* hcameraController = nullptr; // held, not called
};

} // namespace lanechase
