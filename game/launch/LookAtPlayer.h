#pragma once
#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace lanechase {

// The run-up camera: switched on when Play is tapped, it waits 3.5 s, then turns towards the rider
// and closes in a unit per frame while the rider is within reach.
class LookAtPlayer : public engine::Component {
    ENGINE_COMPONENT(LookAtPlayer)
public:
    engine::GameObject* player = nullptr; // looked at and approached
    bool isBehindPlayer = false;          // following is active

    void reflect(engine::Fields& f) override;
    void start() override;
    void update() override;

    // Waits 3.5 s, then starts following.
    engine::Routine enablingCamera();
};

} // namespace lanechase
