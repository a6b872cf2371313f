#pragma once
#include "engine/core/Component.h"

namespace engine {
class Collider;
}

namespace lanechase {

class ControllerScriptCS;
class InGameScriptCS;
class PlayerFrontColliderScriptCS;

// The side probe on "PlayerSidesCollider", carried along by the runner. Side contacts end nothing:
// its contact handler only asks whether the energy is gone.
class PlayerSidesColliderScriptCS : public engine::Component {
    ENGINE_COMPONENT(PlayerSidesColliderScriptCS)
public:
    InGameScriptCS* hInGameScriptCS = nullptr;
    PlayerFrontColliderScriptCS* hPlayerFrontColliderScriptCS = nullptr;
    ControllerScriptCS* hControllerScriptCS = nullptr;

    void reflect(engine::Fields& f) override;
    void start() override;
    void onCollisionEnter(const engine::Collision& collision) override;

    bool isColliderActive() const;
    void activateCollider();
    void deactivateCollider();

private:
    engine::Collider* collider() const;
};

} // namespace lanechase
