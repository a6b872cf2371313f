#pragma once
#include "engine/core/Component.h"
#include "game/setpieces/LayersSet.h"

namespace lanechase {

class CsLayersSet;

// On a zone's trigger volume: switches the main camera to the zone `layersON` when called through
// "OnTriggerCall".
class CsLayerSwitch : public engine::Component {
    ENGINE_COMPONENT(CsLayerSwitch)
public:
    LayersSet layersON = LayersSet::OUTSIDE_CUSTLE;
    CsLayersSet* playerLayersSet = nullptr; // the scene's one CsLayersSet

    void reflect(engine::Fields& f) override;
    void awake() override;
    void start() override;

    void OnTriggerCall();
};

} // namespace lanechase
