#pragma once
#include "engine/core/Component.h"

#include <string>

namespace lanechase {

// On a zone's trigger volume: a collider entering the volume makes every component of this object
// that answers "OnTriggerCall" (a layer switch, a light switch) do its work.
class CsTriggerController : public engine::Component {
    ENGINE_COMPONENT(CsTriggerController)
public:
    // The name of the one collider object whose entries count, so that a rider carrying several
    // colliders changes the zone once per pass; empty, every collider counts.
    std::string colliderName;

    void reflect(engine::Fields& f) override;
    void onTriggerEnter(engine::Collider& other) override;
};

} // namespace lanechase
