#include "game/track/PatchesRandomizerCS.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/run/InGameScriptCS.h"
#include "game/track/CheckPointsMainCS.h"
#include "game/track/ElementsGeneratorCS.h"

namespace lanechase {

namespace {
// The patch behind goes once the runner is this far past the origin of the patch it is on.
constexpr float kRemovalMargin = 100;
} // namespace

void PatchesRandomizerCS::reflect(engine::Fields& f) {
    using engine::Access;
    f("patchesTemplates", patchesTemplates);
    f("startPatchTemplate", startPatchTemplate);
    f("goPreviousPatch", goPreviousPatch, Access::Private);
    f("goCurrentPatch", goCurrentPatch, Access::Private);
    f("goNextPatch", goNextPatch, Access::Private);
    f("fPatchDistance", fPatchDistance, Access::Private);
    f("fPreviousTotalDistance", fPreviousTotalDistance, Access::Private);
    f("iCurrentPNum", iCurrentPNum, Access::Private);
    f("hInGameScriptCS", hInGameScriptCS, Access::Private);
    f("hElementsGeneratorCS", hElementsGeneratorCS, Access::Private);
    f("hCheckPointsMainCS", hCheckPointsMainCS, Access::Private);
    f("tPlayer", tPlayer, Access::Private);
}

void PatchesRandomizerCS::start() {
    hInGameScriptCS = getComponent<InGameScriptCS>();
    hCheckPointsMainCS = getComponent<CheckPointsMainCS>();
    hElementsGeneratorCS = getComponent<ElementsGeneratorCS>();
    fPreviousTotalDistance = 0;
    iCurrentPNum = 1;
    if (!hCheckPointsMainCS) {
        debugLog(
            "EXCEPTION: PatchesRandomizerCS needs a CheckPointsMainCS on the same object. Check the user "
            "documentation.");
        return;
    }
    fPatchDistance = hCheckPointsMainCS->getDefaultPathLength();
    if (!startPatchTemplate || patchesTemplates.empty()) {
        debugLog(
            "EXCEPTION: PatchesRandomizerCS needs a start patch template and at least one patch template. "
            "Check the user documentation.");
        return;
    }
    instantiateStartPatch();
    goPreviousPatch = goCurrentPatch;
    if (engine::GameObject* player = scene().find("Player")) tPlayer = &player->transform();
    hCheckPointsMainCS->setChildGroups();
    hCheckPointsMainCS->SetCurrentPatchCPs();
    hCheckPointsMainCS->SetNextPatchCPs();
}

void PatchesRandomizerCS::update() {
    if (hInGameScriptCS && hInGameScriptCS->isGamePaused()) return;
    if (!tPlayer) return;
    if (tPlayer->position().x > static_cast<float>(iCurrentPNum) * fPatchDistance + kRemovalMargin) {
        // Forgotten at once: the destroyed patch is freed at the end of the frame.
        if (goPreviousPatch) scene().destroy(*goPreviousPatch);
        goPreviousPatch = nullptr;
        ++iCurrentPNum;
    }
}

engine::GameObject* PatchesRandomizerCS::drawPatch(float x) {
    const int j = engine().random().range(0, static_cast<int>(patchesTemplates.size()));
    engine::GameObject* tmpl = patchesTemplates[static_cast<std::size_t>(j)];
    if (!tmpl) return nullptr;
    return &scene().instantiate(*tmpl, glm::vec3(x, 0, 0), glm::quat(1, 0, 0, 0));
}

void PatchesRandomizerCS::instantiateStartPatch() {
    goCurrentPatch = &scene().instantiate(*startPatchTemplate, glm::vec3(0), glm::quat(1, 0, 0, 0));
    goNextPatch = drawPatch(fPatchDistance);
}

void PatchesRandomizerCS::instantiateNextPatch() {
    goNextPatch = drawPatch(fPatchDistance * static_cast<float>(iCurrentPNum + 1));
}

void PatchesRandomizerCS::createNewPatch() {
    // A patch behind that is still there (the runner never got 100 units into the patch it is
    // leaving) goes now, so no more than three patches exist and the new one takes the next slot.
    if (goPreviousPatch && goPreviousPatch != goCurrentPatch) {
        scene().destroy(*goPreviousPatch);
        ++iCurrentPNum;
    }
    goPreviousPatch = goCurrentPatch;
    goCurrentPatch = goNextPatch;
    instantiateNextPatch();
    if (hCheckPointsMainCS) {
        hCheckPointsMainCS->setChildGroups();
        fPreviousTotalDistance += CheckPointsMainCS::fPathLength;
    }
    if (hElementsGeneratorCS) hElementsGeneratorCS->generateElements();
}

} // namespace lanechase
