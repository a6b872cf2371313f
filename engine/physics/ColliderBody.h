#pragma once
// Internal to engine/physics: the Bullet side of colliders. Nothing outside the module includes it.
#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

namespace engine {

class Collider;
class GameObject;
class Transform;

namespace detail {

inline btVector3 toBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion toBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline glm::vec3 toGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

// A mesh collider's triangles, copied because Bullet's mesh only points at its arrays, and the
// unscaled tree that the object's scaled shape wraps.
struct TriangleMesh {
    std::vector<btScalar> vertices; // x, y, z per vertex
    std::vector<int> indices;       // three per triangle, all in range
    std::unique_ptr<btTriangleIndexVertexArray> arrays;
    std::unique_ptr<btBvhTriangleMeshShape> tree;
};

// One collider's object on the collision world. It lives from the collider's first enable to its
// destruction; while the collider is disabled it stays in the broadphase, parked (no pairs, no hits),
// so pooled objects switching on and off keep their shapes and proxies.
struct ColliderBody {
    Collider* collider = nullptr;
    btCollisionObject object;
    std::unique_ptr<btCollisionShape> shape; // what `object` points at
    std::unique_ptr<TriangleMesh> mesh;      // mesh colliders only

    std::uint32_t id = 0; // order of first enabling (0 before it): names contact pairs deterministically
    int activeIndex = -1; // place in the world's list of enabled colliders; -1 while parked
    bool inWorld = false; // added to the Bullet world
    bool trigger = false; // the collider's isTrigger as of the last sync
    GameObject* bodyObject = nullptr; // the object carrying the attached Rigidbody, if any

    // What the placement and the shape were built from, to notice changes.
    glm::vec3 scale{1};
    glm::vec3 center{0};
    glm::vec4 key{0};
    std::uint32_t revision = 0;
};

// An enabled collider in the world's list. The check for moves before every query reads only the
// list and each transform's version, so it stays cheap with thousands of still colliders.
struct SyncEntry {
    const Transform* transform = nullptr;
    std::uint64_t version = ~0ull; // of the transform when the body last followed it
    ColliderBody* body = nullptr;
    bool fieldsDirty = true; // re-read the collider's fields at every sync until the next tick
};

// Sizes smaller than this are kept at it, so no shape divides by a zero scale.
inline constexpr float kMinScale = 1e-6f;

} // namespace detail
} // namespace engine
