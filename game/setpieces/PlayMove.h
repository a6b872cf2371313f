#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <glm/vec3.hpp>

namespace engine {
class CharacterMotion;
}

namespace lanechase {

// The click-to-walk walker of the character preview: a click on something solid under the pointer
// sets where it walks to and shows the marker there for half a second; it walks until within
// 1.2 units, turning towards where it goes at up to 360 degrees a second.
class PlayMove : public engine::Component {
    ENGINE_COMPONENT(PlayMove)
public:
    float moveSpeed = 3;
    glm::vec3 destPoint{0};
    engine::GameObject* pointEffect = nullptr;

    void reflect(engine::Fields& f) override;
    void start() override;
    void update() override;

    glm::vec3 velocity() const { return moveDirection; }

private:
    void aim();
    engine::Routine removeLater(engine::GameObject& marker);

    engine::CharacterMotion* controller = nullptr;
    glm::vec3 moveDirection{0};
};

} // namespace lanechase
