#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A box of `size` around `center`, turned and scaled with its object.
class BoxCollider : public Collider {
    ENGINE_COMPONENT(BoxCollider)
public:
    glm::vec3 size{1};

    void reflect(Fields& f) override;

protected:
    glm::vec4 shapeKey() const override { return {size, 0}; }
    bool resizeShape(detail::ColliderBody& body, const glm::vec3& scale, bool fieldsChanged) const override;
    std::unique_ptr<btCollisionShape> makeShape(detail::ColliderBody& body,
                                                const glm::vec3& scale) const override;
};

} // namespace engine
