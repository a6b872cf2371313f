#pragma once
#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace lanechase {

// A camera that drifts towards a target, closing a share of the gap every frame.
class CameraMove : public engine::Component {
    ENGINE_COMPONENT(CameraMove)
public:
    engine::GameObject* focusingTarget = nullptr; // the point drifted to
    float moveSpeed = 0.8f;                       // drift rate per second

    void reflect(engine::Fields& f) override;
    void update() override;
};

} // namespace lanechase
