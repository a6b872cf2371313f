#pragma once
#include "engine/core/Component.h"

namespace engine {

// Marks an object (and the colliders on it and below it) as one body that reports contacts: its
// colliders get trigger and collision events against every other collider. The world has no
// dynamics, so every body is kinematic: it goes where its transform is put. Removing it ends its
// colliders' pairs with other scenery as moving apart would (trigger pairs hear an exit).
class Rigidbody : public Component {
    ENGINE_COMPONENT(Rigidbody)
public:
    bool isKinematic = true;

    void reflect(Fields& f) override { f("isKinematic", isKinematic); }
    void awake() override;
    void onDestroy() override;
};

} // namespace engine
