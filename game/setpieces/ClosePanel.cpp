/*
 * Registers "close" as a callable method that deactivates the assigned panel, and does nothing
 * when none is assigned.
 */
#include "game/setpieces/ClosePanel.h"
#include "engine/core/GameObject.h"

namespace lanechase {

void ClosePanel::reflect(engine::Fields& f) {
    f("panel", panel);
}

void ClosePanel::awake() {
    defineMethod("close", [this] { close(); });
}

void ClosePanel::close() {
    if (panel) panel->setActive(false);
}

} // namespace lanechase
