#pragma once
#include "engine/core/Component.h"

namespace lanechase {

// Shows the policy announcement on the game's first launch only; the panel closes itself.
class PolicyHandler : public engine::Component {
    ENGINE_COMPONENT(PolicyHandler)
public:
    engine::GameObject* _announcement = nullptr;

    void reflect(engine::Fields& f) override;
    void start() override;
};

} // namespace lanechase
