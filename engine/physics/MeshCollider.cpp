/*
 * Builds a triangle shape from the collider's arrays in layers: copied vertices and indices, a
 * Bullet view of them, an unscaled tree and a scaled wrapper. A change of scale alone only updates
 * the wrapper, while changed fields build all the layers again.
 */
#include "engine/physics/MeshCollider.h"
#include "engine/physics/ColliderBody.h"

namespace engine {

namespace {
// Drops mirroring and keeps each factor above zero: (-2, 0, 1) becomes (2, 1e-6, 1).
btVector3 meshScale(const glm::vec3& scale) {
    return detail::toBt(glm::max(glm::abs(scale), glm::vec3(detail::kMinScale)));
}
} // namespace

void MeshCollider::reflect(Fields& f) {
    Collider::reflect(f);
    f("vertices", vertices);
    f("triangles", triangles);
}

void MeshCollider::setMesh(std::span<const glm::vec3> positions, std::span<const std::uint32_t> indices) {
    vertices.assign(positions.begin(), positions.end());
    triangles.resize(indices.size());
    for (std::size_t i = 0; i < indices.size(); ++i) triangles[i] = static_cast<int>(indices[i]);
    // A new mesh with the same array sizes has the same shapeKey(), so the change must be
    // announced.
    markShapeDirty();
}

bool MeshCollider::resizeShape(detail::ColliderBody& body, const glm::vec3& scale, bool fieldsChanged) const {
    // The type check also turns away the empty shape that makeShape returns when no triangle is
    // usable.
    if (fieldsChanged || body.shape->getShapeType() != SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE) return false;
    body.shape->setLocalScaling(meshScale(scale));
    return true;
}

std::unique_ptr<btCollisionShape> MeshCollider::makeShape(detail::ColliderBody& body,
                                                          const glm::vec3& scale) const {
    auto mesh = std::make_unique<detail::TriangleMesh>();
    mesh->vertices.reserve(vertices.size() * 3);
    for (const glm::vec3& v : vertices) mesh->vertices.insert(mesh->vertices.end(), {v.x, v.y, v.z});
    const auto count = static_cast<long long>(vertices.size());
    mesh->indices.reserve(triangles.size() - triangles.size() % 3);
    // One or two leftover indices at the end are ignored: 8 indices give 2 triangles.
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
        mesh->indices.insert(mesh->indices.end(), {a, b, c});
    }
    body.mesh.reset();
    if (mesh->indices.empty()) return std::make_unique<btEmptyShape>();

    // Bullet keeps these raw pointers, so neither vector may reallocate from here on.
    mesh->arrays = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(mesh->indices.size() / 3), mesh->indices.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(vertices.size()), mesh->vertices.data(), static_cast<int>(3 * sizeof(btScalar)));
    mesh->tree = std::make_unique<btBvhTriangleMeshShape>(mesh->arrays.get(), true);
    auto shape = std::make_unique<btScaledBvhTriangleMeshShape>(mesh->tree.get(), meshScale(scale));
    // The returned shape refers to the tree without owning it, so the body holds the mesh. Moving
    // the pointer leaves the addresses unchanged.
    body.mesh = std::move(mesh);
    return shape;
}

} // namespace engine
