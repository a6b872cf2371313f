#include "game/setpieces/PolicyHandler.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/store/SettingsStore.h"

namespace lanechase {

void PolicyHandler::reflect(engine::Fields& f) {
    f("_announcement", _announcement);
}

void PolicyHandler::start() {
    engine::SettingsStore& store = engine().store();
    if (!store.hasKey("Policy")) store.setInt("Policy", 0);
    if (store.getInt("Policy", 0) != 0) return;
    if (!_announcement) {
        debugLog("EXCEPTION: PolicyHandler on \"" + gameObject().path() +
                 "\" has no _announcement panel. Check the user documentation.");
        return;
    }
    _announcement->setActive(true);
    store.setInt("Policy", 1);
    // Written at once: a game killed while the notice is up has still shown it.
    store.save();
}

} // namespace lanechase
