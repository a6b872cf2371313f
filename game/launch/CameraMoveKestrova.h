#pragma once
#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace engine {
class GameObject;
}

namespace lanechase {

// A camera rig that glides forward by itself; Q and W switch between two views, A and S start and
// stop the glide.
class CameraMoveKestrova : public engine::Component {
    ENGINE_COMPONENT(CameraMoveKestrova)
public:
    float moveSpeed = 6;                      // forward speed, units per second
    engine::GameObject* mainCamera = nullptr; // the camera carried by the rig
    bool bPlay = true;                        // the rig is moving

    void reflect(engine::Fields& f) override;
    void start() override;
    void update() override;
    void fixedUpdate() override;

    void ChangeView01();
    void ChangeView02();
    void MoveObj();

private:
    void placeCamera(const glm::vec3& localPosition, const glm::vec3& localAngles);

    float smoothDeltaTime = 0.02f; // frame time eased over recent frames, so a hitch does not jerk the rig
};

} // namespace lanechase
