/*
 * Turns a zone number into camera and sun settings and runs a small status overlay. Start applies
 * the authored zone, then fills the per-layer cull distances and looks up the ambient-occlusion
 * effect; later zone changes go through SetLayersSet, which reads its row from a constant table.
 * The overlay is separate: a key press changes a setting and restarts a timed routine, and that
 * routine's flag decides whether onGUI draws.
 */
#include "game/setpieces/CsLayersSet.h"
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/render/AmbientOcclusion.h"
#include "engine/render/Camera.h"
#include "engine/render/LightSource.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderScene.h"

#include <array>

namespace lanechase {

namespace {

// The mask is a pointer to member, so the table can be constant while the masks themselves stay
// authored per component. A mask left at its default of -1 has all bits set and draws every layer.
struct ZoneView {
    int CsLayersSet::*mask;
    float farClip;
    bool vertexSunWhenScarce; // the sun goes per-vertex where one pixel light is all there is
};

// Indexed by the numeric value of LayersSet, so the rows must keep the enum's order: APARTMENTS is
// 4 and picks the fifth row, with a far clip of 200.
constexpr std::array<ZoneView, 7> kZones{{
    {&CsLayersSet::outsideCastleSet, 2000, false},
    {&CsLayersSet::insideCustleFirstPartSet, 500, false},
    {&CsLayersSet::insideCustleSecondPartSet, 500, false},
    {&CsLayersSet::custleRoofSet, 2000, false},
    {&CsLayersSet::apartmentsSet, 200, true},
    {&CsLayersSet::afterBrigeSet, 2000, false},
    {&CsLayersSet::towersSet, 200, true},
}};

// The fixed text takes at most 39 characters, which leaves 89 for the level name before the string
// has to grow.
constexpr std::size_t kOverlayCapacity = 128;

} // namespace

void CsLayersSet::reflect(engine::Fields& f) {
    f("currentSet", currentSet);
    f("outsideCastleSet", outsideCastleSet);
    f("insideCustleFirstPartSet", insideCustleFirstPartSet);
    f("insideCustleSecondPartSet", insideCustleSecondPartSet);
    f("custleRoofSet", custleRoofSet);
    f("apartmentsSet", apartmentsSet);
    f("afterBrigeSet", afterBrigeSet);
    f("towersSet", towersSet);
    f("layersSettings", layersSettings);
    f("terrainToActivate", terrainToActivate);
    f("ssao", ssao);
    f("showGUI", showGUI);
    f("TimeToShowGUI", TimeToShowGUI);
    f("sun", sun);
}

void CsLayersSet::start() {
    overlayText_.reserve(kOverlayCapacity);
    if (terrainToActivate) terrainToActivate->setEnabled(true);
    SetLayersSet(currentSet);

    // Starts at zero, so a layer without an entry is left to the far clip. If two entries name the
    // same layer, the later one wins.
    std::array<float, engine::Camera::layerCount> distances{};
    for (const LayersDistance& entry : layersSettings) {
        // A layer number the camera does not have would write past the table.
        if (entry.layer < 0 || entry.layer >= engine::Camera::layerCount) continue;
        distances[static_cast<std::size_t>(entry.layer)] = entry.distance;
    }
    if (auto* camera = getComponent<engine::Camera>()) camera->layerCullDistances = distances;

    ssao = getComponent<engine::AmbientOcclusion>();
    startRoutine(WaitAndStop(), "WaitAndStop");
}

void CsLayersSet::SetLayersSet(LayersSet layersSet) {
    currentSet = layersSet;
    const int zone = static_cast<int>(layersSet);
    // An unknown zone is still recorded in currentSet, but the camera and the sun keep their
    // previous settings.
    if (zone < 0 || zone >= static_cast<int>(kZones.size())) return;
    const ZoneView& view = kZones[static_cast<std::size_t>(zone)];

    if (auto* camera = getComponent<engine::Camera>()) {
        camera->cullingMask = this->*view.mask;
        camera->farClip = view.farClip;
    }
    // Other zones put the sun back to Auto. In a scarce-light zone it is forced per-vertex only
    // when the pixel light count is exactly 1; with any other count its mode stays as it was.
    if (!sun) return;
    if (!view.vertexSunWhenScarce)
        sun->renderMode = engine::LightRenderMode::Auto;
    else if (engine::renderScene(engine()).quality().pixelLightCount() == 1)
        sun->renderMode = engine::LightRenderMode::ForceVertex;
}

void CsLayersSet::update() {
    const engine::Input& input = engine().input();
    if (input.getKeyDown(engine::Key::C)) {
        if (ssao) ssao->setEnabled(!ssao->enabled());
        restartOverlay();
    }
    if (input.getKeyDown(engine::Key::PageDown)) {
        engine::renderScene(engine()).quality().decreaseLevel();
        restartOverlay();
    }
    if (input.getKeyDown(engine::Key::PageUp)) {
        engine::renderScene(engine()).quality().increaseLevel();
        restartOverlay();
    }
    // In the game Escape is the back key, which the menus own (it pauses, resumes, leaves a menu):
    // quitting here too would end the game whenever a player pauses. Only a scene without a menu
    // layer quits on it.
    if (input.getKeyDown(engine::Key::Escape) && !scene().find("MenuGroup") && !scene().find("UI Root (2D)"))
        engine().app().quit();
}

void CsLayersSet::onGUI(engine::GuiPass) {
    if (!showGUI) return;
    overlayText_.assign("Current Quality Level : ");
    overlayText_.append(engine::renderScene(engine()).quality().levelName());
    overlayText_.append("   SSAO : ");
    overlayText_.append(ssao && ssao->enabled() ? "True" : "False");
    engine::gui(engine()).label({10, 10, 500, 30}, overlayText_);
}

void CsLayersSet::restartOverlay() {
    // The earlier countdown must go first, or it would hide the overlay too soon: with 15 seconds
    // to show, a press at second 10 keeps it up until 25, not 15.
    stopAllRoutines();
    startRoutine(WaitAndStop(), "WaitAndStop");
}

engine::Routine CsLayersSet::WaitAndStop() {
    showGUI = true;
    co_await engine::WaitForSeconds{TimeToShowGUI};
    showGUI = false;
}

} // namespace lanechase
