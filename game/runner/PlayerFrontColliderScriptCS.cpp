#include "game/runner/PlayerFrontColliderScriptCS.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "game/interface/MenuScriptCS.h"
#include "game/run/InGameScriptCS.h"
#include "game/runner/PlayerSidesColliderScriptCS.h"
#include "game/track/PitsMainControllerCS.h"

namespace lanechase {

namespace {

constexpr int kGroundLayer = 9; // walkable ground

template <class T> T* componentOf(engine::Scene& scene, std::string_view path) {
    engine::GameObject* object = scene.find(path);
    return object ? object->getComponent<T>() : nullptr;
}

// The placed obstacle a hit collider belongs to: its topmost ancestor still on the obstacle layer,
// which is the instance the element pool moves and activates.
engine::GameObject& placedObstacle(engine::GameObject& hit) {
    engine::GameObject* o = &hit;
    while (o->parent() && o->parent()->layer() == hit.layer()) o = o->parent();
    return *o;
}

} // namespace

void PlayerFrontColliderScriptCS::reflect(engine::Fields& f) {
    using engine::Access;
    f("hPlayerSidesColliderScriptCS", hPlayerSidesColliderScriptCS, Access::Private);
    f("hInGameScriptCS", hInGameScriptCS, Access::Private);
    f("hMenuScriptCS", hMenuScriptCS, Access::Private);
    f("hPitsMainControllerCS", hPitsMainControllerCS, Access::Private);
}

void PlayerFrontColliderScriptCS::start() {
    engine::Scene& s = scene();
    hPlayerSidesColliderScriptCS = componentOf<PlayerSidesColliderScriptCS>(s, "PlayerSidesCollider");
    hInGameScriptCS = componentOf<InGameScriptCS>(s, "Player");
    hMenuScriptCS = componentOf<MenuScriptCS>(s, "MenuGroup");
    hPitsMainControllerCS = componentOf<PitsMainControllerCS>(s, "Player");
    if (!hPlayerSidesColliderScriptCS || !hInGameScriptCS || !hPitsMainControllerCS) {
        debugLog("EXCEPTION: PlayerFrontColliderScriptCS needs \"PlayerSidesCollider\" with "
                 "PlayerSidesColliderScriptCS and \"Player\" with InGameScriptCS and PitsMainControllerCS. "
                 "Check the user documentation.");
        setEnabled(false);
    }
}

void PlayerFrontColliderScriptCS::onCollisionEnter(const engine::Collision& collision) {
    engine::GameObject& other = *collision.gameObject;
    // The ground is what the rider runs on, never an obstacle: a rising road ahead or the ground a
    // falling rider drops through must not end the run.
    if (other.layer() == kGroundLayer) return;
    if (other.compareTag("dig")) {
        hPitsMainControllerCS->setPitValues();
        hPitsMainControllerCS->bPitFallingStart = true;
        debugLog("in the diggggggggggg `...");
        hPitsMainControllerCS->bringUpGameOver();
        return;
    }
    hPlayerSidesColliderScriptCS->deactivateCollider();
    hInGameScriptCS->collidedWithObstacle();
    if (other.layer() == engine().project().layer("Obstacles_lyr")) {
        debugLog("collide with layer");
        // Track elements are pooled: the obstacle is put away, not destroyed, so the pool's next
        // placement brings it back. It is gone if the rider is revived.
        placedObstacle(other).setActive(false);
    }
}

engine::Collider* PlayerFrontColliderScriptCS::collider() const {
    return gameObject().getComponent<engine::Collider>();
}

bool PlayerFrontColliderScriptCS::isColliderActive() const {
    const engine::Collider* c = collider();
    return c && c->enabled();
}

void PlayerFrontColliderScriptCS::activateCollider() {
    if (engine::Collider* c = collider()) c->setEnabled(true);
}

void PlayerFrontColliderScriptCS::deactivateCollider() {
    if (engine::Collider* c = collider()) c->setEnabled(false);
}

} // namespace lanechase
