#pragma once
#include "engine/core/Component.h"

namespace lanechase {

// On a zone's trigger volume: whatever enters the volume makes every component of this object that
// answers "OnTriggerCall" (a layer switch, a light switch) do its work.
class CsTriggerController : public engine::Component {
    ENGINE_COMPONENT(CsTriggerController)
public:
    void onTriggerEnter(engine::Collider& other) override;
};

} // namespace lanechase
