#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A ball of `radius` around `center`; its object's largest scale factor scales the radius.
class SphereCollider : public Collider {
    ENGINE_COMPONENT(SphereCollider)
public:
    float radius = 0.5f;

    void reflect(Fields& f) override;

protected:
    glm::vec4 shapeKey() const override { return {radius, 0, 0, 0}; }
    bool resizeShape(detail::ColliderBody& body, const glm::vec3& scale, bool fieldsChanged) const override;
    std::unique_ptr<btCollisionShape> makeShape(detail::ColliderBody& body,
                                                const glm::vec3& scale) const override;

private:
    float scaledRadius(const glm::vec3& scale) const;
};

} // namespace engine
