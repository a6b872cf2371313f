#pragma once
#include "engine/core/Component.h"
#include "game/setpieces/LayersDistance.h"
#include "game/setpieces/LayersSet.h"

#include <string>
#include <vector>

namespace engine {
class AmbientOcclusion;
class LightSource;
class MeshRenderer;
} // namespace engine

namespace lanechase {

// On the main camera: what the camera draws in each zone of the castle stretch (a layer mask and a
// far clip per zone, per-layer cull distances) and the sun's light mode where pixel lights are
// scarce. Also a developer overlay with keys for the quality level (Page Up/Down), the
// ambient-occlusion effect (C) and quitting (Escape).
class CsLayersSet : public engine::Component {
    ENGINE_COMPONENT(CsLayersSet)
public:
    LayersSet currentSet = LayersSet::INSIDE_CUSTLE_FIRST_PART;
    int outsideCastleSet = -1;
    int insideCustleFirstPartSet = -1;
    int insideCustleSecondPartSet = -1;
    int custleRoofSet = -1;
    int apartmentsSet = -1;
    int afterBrigeSet = -1;
    int towersSet = -1;
    std::vector<LayersDistance> layersSettings;
    engine::MeshRenderer* terrainToActivate = nullptr;
    engine::AmbientOcclusion* ssao = nullptr;
    bool showGUI = true;
    float TimeToShowGUI = 15; // seconds the overlay stays after a change
    engine::LightSource* sun = nullptr;

    void reflect(engine::Fields& f) override;
    void start() override;
    void update() override;
    void onGUI(engine::GuiPass pass) override;

    void SetLayersSet(LayersSet layersSet);

private:
    engine::Routine WaitAndStop();
    void restartOverlay();

    std::string overlayText_; // reused by the overlay so drawing it allocates nothing
};

} // namespace lanechase
