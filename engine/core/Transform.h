#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

// Left-handed, y up: forward is local +z, right +x. Euler angles are degrees applied z, then x,
// then y. The world matrix is cached and recomputed when this or a parent moved.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    // Local space.
    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    glm::vec3 localEulerAngles() const;
    void setLocalPosition(const glm::vec3& p);
    void setLocalRotation(const glm::quat& q);
    void setLocalScale(const glm::vec3& s);
    void setLocalEulerAngles(const glm::vec3& degrees);

    // World space.
    glm::vec3 position() const { return glm::vec3(localToWorld()[3]); }
    glm::quat rotation() const;
    glm::vec3 eulerAngles() const;
    glm::vec3 lossyScale() const;
    void setPosition(const glm::vec3& p);
    void setRotation(const glm::quat& q);
    void setEulerAngles(const glm::vec3& degrees);

    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }

    // Inline so that a clean cache (the usual case) costs a test and a load.
    const glm::mat4& localToWorld() const {
        if (dirty_) recomputeWorld();
        return world_;
    }
    glm::mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
    glm::vec3 transformPoint(const glm::vec3& p) const;
    glm::vec3 inverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 transformDirection(const glm::vec3& d) const { return rotation() * d; }

    void translate(const glm::vec3& worldDelta) { setPosition(position() + worldDelta); }
    // Rotates by Euler degrees about local axes (self) or world axes.
    void rotate(const glm::vec3& degrees, bool worldSpace = false);
    void lookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});

    // Hierarchy (the owner's GameObject holds the children; these are views).
    Transform* parent() const { return parent_; }
    Transform& root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform& child(int i) const { return *children_[static_cast<size_t>(i)]; }
    const std::vector<Transform*>& children() const { return children_; }
    int siblingIndex() const;
    // Path below this transform: "HUDGroup/HUDPause". Empty path finds nothing.
    Transform* find(std::string_view path) const;
    bool isChildOf(const Transform& other) const;
    void setParent(Transform* newParent, bool worldPositionStays = true);

    // Version bumped on every world-space change, so colliders and renderers can skip still ones.
    std::uint64_t version() const {
        localToWorld();
        return version_;
    }

private:
    friend class GameObject;
    void markDirty();
    void recomputeWorld() const;

    GameObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    glm::vec3 localPosition_{0};
    glm::quat localRotation_{1, 0, 0, 0};
    glm::vec3 localScale_{1};
    mutable glm::mat4 world_{1};
    mutable bool dirty_ = true;
    std::uint64_t localVersion_ = 0;
    mutable std::uint64_t version_ = 0;
};

// Euler helpers in the z-x-y convention above.
glm::quat quatFromEuler(const glm::vec3& degrees);
glm::vec3 eulerFromQuat(const glm::quat& q);

} // namespace engine
