#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A capsule `height` long end to end (caps included) along the local axis `direction`, with
// `radius`. The axis's scale factor scales the height, the larger of the other two the radius.
class CapsuleCollider : public Collider {
    ENGINE_COMPONENT(CapsuleCollider)
public:
    float radius = 0.5f;
    float height = 2;
    int direction = 1; // 0 x, 1 y, 2 z

    void reflect(Fields& f) override;

protected:
    glm::vec4 shapeKey() const override { return {radius, height, static_cast<float>(direction), 0}; }
    bool resizeShape(detail::ColliderBody& body, const glm::vec3& scale, bool fieldsChanged) const override;
    std::unique_ptr<btCollisionShape> makeShape(detail::ColliderBody& body,
                                                const glm::vec3& scale) const override;
};

} // namespace engine
