/*
 * Keeps an object's place in the hierarchy as local position, rotation and scale, and derives the
 * world matrix from them on demand. Local setters end in markDirty, which spreads down to the
 * children; the next read of the matrix recomputes it, parents first. World setters convert into
 * the parent's space and then go through the local setters, so notification happens in one place.
 */
#include "engine/core/Transform.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {
constexpr float kDeg = 57.29577951308232f;

// Brings an angle into 0 to 360: -90 becomes 270. Values a rounding error short of a full turn
// become 0, so an unrotated axis does not read as 359.9999.
float wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    if (a >= 359.9995f) a = 0;
    return a;
}
} // namespace

glm::quat quatFromEuler(const glm::vec3& d) {
    const glm::quat qx = glm::angleAxis(d.x / kDeg, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(d.y / kDeg, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(d.z / kDeg, glm::vec3(0, 0, 1));
    // The rightmost factor acts first: z, then x, then y. eulerFromQuat relies on this order.
    return qy * qx * qz;
}

glm::vec3 eulerFromQuat(const glm::quat& qIn) {
    // R = Ry * Rx * Rz. Row/column terms: m[col][row] in glm.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    // Rounding can push the term slightly past 1, where asin would give NaN.
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f); // -R(1,2)
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]); // R(0,2), R(2,2)
        z = std::atan2(m[0][1], m[1][1]); // R(1,0), R(1,1)
    } else {
        // Gimbal lock: fold z into y.
        z = 0;
        // With x at 90 only the difference of y and z is left in the matrix, so (90, 30, 10) comes
        // back as (90, 20, 0), the same rotation.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {wrap360(x * kDeg), wrap360(y * kDeg), wrap360(z * kDeg)};
}

glm::vec3 Transform::localEulerAngles() const {
    return eulerFromQuat(localRotation_);
}

void Transform::setLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    markDirty();
}
void Transform::setLocalRotation(const glm::quat& q) {
    // Keeps the stored quaternion at unit length, so rounding from repeated rotate calls does not
    // build up.
    localRotation_ = glm::normalize(q);
    markDirty();
}
void Transform::setLocalScale(const glm::vec3& s) {
    localScale_ = s;
    markDirty();
}
void Transform::setLocalEulerAngles(const glm::vec3& degrees) {
    setLocalRotation(quatFromEuler(degrees));
}

void Transform::markDirty() {
    ++localVersion_;
    // Queries of the collision world skip their scan for moves while nothing in the scene moved.
    if (Scene* scene = owner_.scene_) scene->engine().physics().noteTransformMoved();
    if (dirty_) {
        // Children may still hold clean caches computed before this one went dirty.
        for (auto* c : children_)
            if (!c->dirty_) c->markDirty();
        return;
    }
    dirty_ = true;
    for (auto* c : children_) c->markDirty();
}

void Transform::recomputeWorld() const {
    const glm::mat4 local = glm::translate(glm::mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                            glm::scale(glm::mat4(1), localScale_);
    // Asking the parent for its matrix brings stale ancestors up to date first. Several changes
    // between two reads cost one recompute and raise the version once.
    world_ = parent_ ? parent_->localToWorld() * local : local;
    dirty_ = false;
    ++version_;
}

glm::quat Transform::rotation() const {
    glm::quat q = localRotation_;
    // Multiplies the rotations up the chain instead of taking them from the matrix, where scale is
    // mixed in.
    for (const Transform* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
    return q;
}

glm::vec3 Transform::eulerAngles() const {
    return eulerFromQuat(rotation());
}

glm::vec3 Transform::lossyScale() const {
    const glm::mat4& m = localToWorld();
    // The lengths of the matrix's axis columns, so the result is never negative.
    return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
}

void Transform::setPosition(const glm::vec3& p) {
    // Under an unrotated parent at x = 10 with scale 2, world x = 14 is stored as local x = 2.
    setLocalPosition(parent_ ? glm::vec3(glm::inverse(parent_->localToWorld()) * glm::vec4(p, 1)) : p);
}

void Transform::setRotation(const glm::quat& q) {
    setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::setEulerAngles(const glm::vec3& degrees) {
    setRotation(quatFromEuler(degrees));
}

glm::vec3 Transform::transformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorld() * glm::vec4(p, 1));
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(glm::inverse(localToWorld()) * glm::vec4(p, 1));
}

void Transform::rotate(const glm::vec3& degrees, bool worldSpace) {
    const glm::quat r = quatFromEuler(degrees);
    // A world turn goes in front of the current rotation, a local one behind it.
    if (worldSpace)
        setRotation(r * rotation());
    else
        setLocalRotation(localRotation_ * r);
}

void Transform::lookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 f = target - position();
    // A target at this very position gives no direction, so the rotation stays.
    if (glm::dot(f, f) < 1e-12f) return;
    f = glm::normalize(f);
    glm::vec3 r = glm::cross(worldUp, f);
    // Looking straight up or down is parallel to the default up vector and leaves no right axis;
    // world z stands in, and the object's up then points along +z.
    if (glm::dot(r, r) < 1e-12f) r = glm::cross(glm::vec3(0, 0, 1), f);
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    setRotation(glm::quat_cast(glm::mat3(r, u, f)));
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

int Transform::siblingIndex() const {
    if (!parent_) return owner_.siblingIndexInScene();
    const auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

Transform* Transform::find(std::string_view path) const {
    if (path.empty()) return nullptr;
    const Transform* cur = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        // The first child of that name wins, and the walk does not return to try a later sibling
        // with the same name.
        for (const Transform* c : cur->children_)
            if (c->owner_.name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

bool Transform::isChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

void Transform::setParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // isChildOf counts the transform itself, so this also refuses an object as its own parent.
    if (newParent && newParent->isChildOf(*this)) return; // would make a cycle
    // The world pose must be read before reparent, since afterwards it would be worked out under
    // the new parent.
    const glm::vec3 wp = position();
    const glm::quat wr = rotation();
    const glm::vec3 ws = lossyScale();
    owner_.reparent(newParent ? &newParent->owner_ : nullptr);
    if (worldPositionStays) {
        setPosition(wp);
        setRotation(wr);
        const glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1);
        // World scale 6 under a parent of scale 2 becomes local 3. The lower bound avoids dividing
        // by zero under a flattened parent.
        setLocalScale(ws / glm::max(ps, glm::vec3(1e-6f)));
    } else {
        markDirty();
    }
}

} // namespace engine
