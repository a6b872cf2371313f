/*
 * Passes its own layersON value to the scene's CsLayersSet each time "OnTriggerCall" is called.
 */
#include "game/setpieces/CsLayerSwitch.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/setpieces/CsLayersSet.h"

namespace lanechase {

void CsLayerSwitch::reflect(engine::Fields& f) {
    f("layersON", layersON);
    f("playerLayersSet", playerLayersSet);
}

void CsLayerSwitch::awake() {
    defineMethod("OnTriggerCall", [this] { OnTriggerCall(); });
}

void CsLayerSwitch::start() {
    // Replaces any value assigned beforehand; the first root with a match wins, and without one
    // the trigger does nothing.
    playerLayersSet = nullptr;
    for (const auto& root : scene().roots()) {
        playerLayersSet = root->getComponentInChildren<CsLayersSet>(true);
        if (playerLayersSet) break;
    }
}

void CsLayerSwitch::OnTriggerCall() {
    if (playerLayersSet) playerLayersSet->SetLayersSet(layersON);
}

} // namespace lanechase
