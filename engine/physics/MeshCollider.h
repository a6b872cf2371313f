#pragma once
#include "engine/physics/Collider.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

// A static triangle mesh in the object's local space. Rays hit the front of a triangle only: the
// side (b - a) x (c - a) points to, as the renderer's meshes are wound. Two meshes never touch each
// other; a mesh touches boxes, spheres and capsules.
class MeshCollider : public Collider {
    ENGINE_COMPONENT(MeshCollider)
public:
    std::vector<glm::vec3> vertices;
    std::vector<int> triangles; // three vertex indices per triangle; triangles out of range are left out

    void reflect(Fields& f) override;
    void setMesh(std::span<const glm::vec3> positions, std::span<const std::uint32_t> indices);

protected:
    // The world notices arrays that change size on its own; edits in place need markShapeDirty().
    glm::vec4 shapeKey() const override {
        return {static_cast<float>(vertices.size()), static_cast<float>(triangles.size()), 0, 0};
    }
    bool resizeShape(detail::ColliderBody& body, const glm::vec3& scale, bool fieldsChanged) const override;
    std::unique_ptr<btCollisionShape> makeShape(detail::ColliderBody& body,
                                                const glm::vec3& scale) const override;
    // A mesh kept switched off may never need its tree, which is costly to build.
    bool buildsAhead() const override { return false; }
};

} // namespace engine
