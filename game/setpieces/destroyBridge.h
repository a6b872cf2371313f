#pragma once
#include "engine/core/Component.h"

namespace engine {
class Collider;
class GameObject;
} // namespace engine

namespace lanechase {

// A bridge that collapses when something tagged "g" enters its trigger volume: the bridge goes,
// a dust cloud shows for 3 s in its place.
class destroyBridge : public engine::Component {
    ENGINE_COMPONENT(destroyBridge)
public:
    engine::GameObject* bridge = nullptr; // the intact bridge
    engine::GameObject* dust = nullptr;   // shown while it collapses

    void reflect(engine::Fields& f) override;
    void onTriggerEnter(engine::Collider& other) override;

private:
    engine::Routine settleDust();
};

} // namespace lanechase
