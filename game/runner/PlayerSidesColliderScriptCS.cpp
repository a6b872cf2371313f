/*
 * Looks up the rider's scripts at start and lets other code switch this object's collider on and
 * off. The front probe switches it off when it hits an obstacle, and contacts reported here change
 * no state.
 */
#include "game/runner/PlayerSidesColliderScriptCS.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "game/run/InGameScriptCS.h"
#include "game/runner/ControllerScriptCS.h"
#include "game/runner/PlayerFrontColliderScriptCS.h"

namespace lanechase {

namespace {

// Gives null when no object is found at the path, so callers need a single test.
template <class T> T* componentOf(engine::Scene& scene, std::string_view path) {
    engine::GameObject* object = scene.find(path);
    return object ? object->getComponent<T>() : nullptr;
}

} // namespace

void PlayerSidesColliderScriptCS::reflect(engine::Fields& f) {
    using engine::Access;
    f("hInGameScriptCS", hInGameScriptCS, Access::Private);
    f("hPlayerFrontColliderScriptCS", hPlayerFrontColliderScriptCS, Access::Private);
    f("hControllerScriptCS", hControllerScriptCS, Access::Private);
}

void PlayerSidesColliderScriptCS::start() {
    engine::Scene& s = scene();
    hInGameScriptCS = componentOf<InGameScriptCS>(s, "Player");
    hPlayerFrontColliderScriptCS = componentOf<PlayerFrontColliderScriptCS>(s, "PlayerFrontCollider");
    hControllerScriptCS = componentOf<ControllerScriptCS>(s, "Player");
    // The contact handler dereferences this pointer, so the component disables itself without it.
    // The other two lookups may stay null, since nothing in the class reads them.
    if (!hInGameScriptCS) {
        debugLog(
            "EXCEPTION: PlayerSidesColliderScriptCS needs \"Player\" with InGameScriptCS. Check the user "
            "documentation.");
        setEnabled(false);
    }
}

void PlayerSidesColliderScriptCS::onCollisionEnter(const engine::Collision&) {
    // A side contact ends nothing by itself: the run ends through the energy alone.
    if (hInGameScriptCS->isEnergyZero()) return;
}

// Looked up on each call rather than cached; without a collider, isColliderActive reports false
// and the two switches do nothing.
engine::Collider* PlayerSidesColliderScriptCS::collider() const {
    return gameObject().getComponent<engine::Collider>();
}

bool PlayerSidesColliderScriptCS::isColliderActive() const {
    const engine::Collider* c = collider();
    return c && c->enabled();
}

void PlayerSidesColliderScriptCS::activateCollider() {
    if (engine::Collider* c = collider()) c->setEnabled(true);
}

void PlayerSidesColliderScriptCS::deactivateCollider() {
    if (engine::Collider* c = collider()) c->setEnabled(false);
}

} // namespace lanechase
