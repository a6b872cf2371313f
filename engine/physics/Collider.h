#pragma once
#include "engine/core/Component.h"
#include "engine/render/Bounds.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>

class btCollisionShape;

namespace engine {

class PhysicsWorld;
class Rigidbody;
namespace detail {
struct ColliderBody;
}

// What a component receives in onCollisionEnter: the other collider and where they touch.
struct Collision {
    Collider* collider = nullptr;     // the other collider
    GameObject* gameObject = nullptr; // the other collider's object
    glm::vec3 point{0};
    glm::vec3 normal{0}; // points from the other collider towards the receiving one
};

// The base of the shapes on the collision world. A collider takes part while it is enabled and its
// object is active; the world follows its object's transform (lossy scale included) and re-reads
// its fields at every tick, so they may be changed at any time.
class Collider : public Component {
public:
    bool isTrigger =
        false; // reports onTriggerEnter/Exit instead of onCollisionEnter; rays hit it unless asked not to
    glm::vec3 center{0}; // offset of the shape in the object's local space

    Collider() = default;
    // Copies the configuration; the copy is not on any world until it is enabled.
    Collider(const Collider& o) : Component(o), isTrigger(o.isTrigger), center(o.center) {}
    ~Collider() override;

    void reflect(Fields& f) override;
    // A collider joining the scene switched off (a panel first shown during play) gets its body
    // and shape here, so switching it on costs no building.
    void prepare() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // The nearest Rigidbody on this object or an ancestor; contacts are reported for its object.
    Rigidbody* attachedRigidbody() const;
    // Switching at run time ends the pairs it is in without an exit; touching ones start again
    // with the new kind at the next tick.
    void setTrigger(bool on);
    // World-space box around the shape; an empty box at the origin while it is not on the world.
    Bounds bounds() const;
    // The world re-reads the fields (isTrigger, center, the shape's own) at every tick. After
    // changing them between ticks, this makes queries see the change at once; it also rebuilds a
    // mesh whose arrays were edited in place.
    void markShapeDirty();

protected:
    friend class PhysicsWorld;
    // The fields the shape is built from (scale apart); a change rebuilds or resizes it.
    virtual glm::vec4 shapeKey() const = 0;
    // Fits the body's current shape to the fields and the world scale in place; false when it must
    // be made anew instead. `fieldsChanged` tells a new key from a scale change alone.
    virtual bool resizeShape(detail::ColliderBody& body, const glm::vec3& scale,
                             bool fieldsChanged) const = 0;
    virtual std::unique_ptr<btCollisionShape> makeShape(detail::ColliderBody& body,
                                                        const glm::vec3& scale) const = 0;
    // Whether the shape (not only the body) is built in advance for a collider that joins switched
    // off.
    virtual bool buildsAhead() const { return true; }

private:
    PhysicsWorld* world_ = nullptr; // the world holding its body, while it has one
    int slot_ = -1;                 // its body's place in that world
    std::uint32_t shapeRevision_ = 0;
};

} // namespace engine
