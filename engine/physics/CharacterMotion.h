#pragma once
#include "engine/core/Component.h"

#include <cstdint>
#include <glm/vec3.hpp>

namespace engine {

// Walks its object through the collision world: move() goes as far as the solid colliders in the
// way allow, slides the rest of the way along what it met, climbs ledges up to stepOffset high and
// keeps the feet on the ground below within stepOffset. The character is an upright capsule of
// `radius` and `height` around `center` (an offset from the object's position, not rotated).
// Triggers never block it; nor does a collider on its own object.
class CharacterMotion : public Component {
    ENGINE_COMPONENT(CharacterMotion)
public:
    enum Flags : int { None = 0, Sides = 1 << 0, Above = 1 << 1, Below = 1 << 2 };

    float radius = 0.5f;
    float height = 2;
    glm::vec3 center{0, 1, 0};
    float stepOffset = 0.3f;
    float skinWidth = 0.05f;
    int layerMask = -1; // bit n: colliders on layer n block the character

    void reflect(Fields& f) override;

    // Moves by `motion` (world units, already times the frame time); returns what it touched as
    // Flags bits.
    int move(glm::vec3 motion);
    // Touched the ground in the last move.
    bool isGrounded() const { return (lastFlags_ & Below) != 0; }
    int collisionFlags() const { return lastFlags_; }
    // Distance actually covered in the last move over the frame time.
    glm::vec3 velocity() const { return velocity_; }

private:
    // The nearest blocking surface across the capsule's outline along a horizontal direction, as
    // the distance the centre may travel before touching it; false when none is within reach.
    bool sideBlock(glm::vec3 centre, glm::vec3 dir, float reach, float& allowed, glm::vec3& normal);
    bool castSolid(glm::vec3 from, glm::vec3 dir, float length, float& distance, glm::vec3& normal);
    glm::vec3 slide(glm::vec3 centre, glm::vec3 horizontal, int& flags);

    int lastFlags_ = None;
    glm::vec3 velocity_{0};
};

} // namespace engine
