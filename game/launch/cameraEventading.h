#pragma once
#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace lanechase {

// The intro view: holds the main menu back for 2 s of game time, lets a held finger play the intro
// at double speed, and reveals the main-menu group on the first frame that brings no fresh press.
class cameraEventading : public engine::Component {
    ENGINE_COMPONENT(cameraEventading)
public:
    engine::GameObject* mainmenuGroup = nullptr; // authored hidden, shown at the end of the intro
    bool menuShow = false;                       // reveal armed and not yet done
    bool fast = true;                            // a held pointer fast-forwards the intro

    void reflect(engine::Fields& f) override;
    void awake() override;
    void start() override;
    void update() override;

    // Arms the reveal; called by name 2 s after creation.
    void activateMenuGroup();

private:
    int i = 1;
};

} // namespace lanechase
