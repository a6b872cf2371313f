#pragma once
#include "engine/core/Component.h"

namespace engine {
class Collider;
}

namespace lanechase {

class InGameScriptCS;
class MenuScriptCS;
class PitsMainControllerCS;
class PlayerSidesColliderScriptCS;

// The front probe on "PlayerFrontCollider", carried along by the runner: a head-on hit costs 100
// energy (all of it) and puts the hit obstacle away; a hole tagged "dig" drops the rider into the pit
// and brings up the game over.
class PlayerFrontColliderScriptCS : public engine::Component {
    ENGINE_COMPONENT(PlayerFrontColliderScriptCS)
public:
    PlayerSidesColliderScriptCS* hPlayerSidesColliderScriptCS = nullptr;
    InGameScriptCS* hInGameScriptCS = nullptr;
    MenuScriptCS* hMenuScriptCS = nullptr; // 3D menu layer only
    PitsMainControllerCS* hPitsMainControllerCS = nullptr;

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
