#include "game/track/PatchesRandomizerCS.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/run/InGameScriptCS.h"
#include "game/track/CheckPointsMainCS.h"
#include "game/track/ElementsGeneratorCS.h"

#include <algorithm>

namespace lanechase {

namespace {
// The patch behind goes once the runner is this far past the origin of the patch it is on.
constexpr float kRemovalMargin = 100;
// The same template may be drawn for the patch behind, the current one and the one ahead.
constexpr int kCopiesPerTemplate = 3;
// Hidden copies wait here, far from the road and below every probe.
constexpr glm::vec3 kParkedPosition{-10000, -10000, 0};

// A reused copy goes back to what its template authors: what the last run over it switched on or
// off (Ghost's floor colliders) must not carry over to the next time it is laid.
void resetToTemplate(engine::GameObject& copy, const engine::GameObject& tmpl) {
    engine::Transform& t = copy.transform();
    const engine::Transform& from = tmpl.transform();
    if (t.localPosition() != from.localPosition()) t.setLocalPosition(from.localPosition());
    if (t.localRotation() != from.localRotation()) t.setLocalRotation(from.localRotation());
    if (t.localScale() != from.localScale()) t.setLocalScale(from.localScale());
    const auto& mine = copy.components();
    const auto& authored = tmpl.components();
    for (std::size_t i = 0; i < std::min(mine.size(), authored.size()); ++i)
        if (mine[i]->enabled() != authored[i]->enabled()) mine[i]->setEnabled(authored[i]->enabled());
    const int children = std::min(copy.childCount(), tmpl.childCount());
    for (int i = 0; i < children; ++i) {
        copy.child(i).setActive(tmpl.child(i).activeSelf());
        resetToTemplate(copy.child(i), tmpl.child(i));
    }
}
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
    buildPool();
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
        if (goPreviousPatch) releasePatch(*goPreviousPatch);
        goPreviousPatch = nullptr;
        ++iCurrentPNum;
    }
}

engine::GameObject* PatchesRandomizerCS::drawPatch(float x) {
    const int j = engine().random().range(0, static_cast<int>(patchesTemplates.size()));
    engine::GameObject* tmpl = patchesTemplates[static_cast<std::size_t>(j)];
    if (!tmpl) return nullptr;
    return takePatch(*tmpl, x);
}

void PatchesRandomizerCS::buildPool() {
    pool_.clear();
    pool_.reserve(patchesTemplates.size() * kCopiesPerTemplate + 1);
    auto pooled = [this](const engine::GameObject* tmpl) {
        return std::ranges::any_of(pool_, [tmpl](const PooledPatch& p) { return p.tmpl == tmpl; });
    };
    for (const engine::GameObject* tmpl : patchesTemplates)
        if (tmpl && !pooled(tmpl)) addCopies(*tmpl, kCopiesPerTemplate);
    if (!pooled(startPatchTemplate)) addCopies(*startPatchTemplate, 1);
}

void PatchesRandomizerCS::addCopies(const engine::GameObject& tmpl, int copies) {
    for (int i = 0; i < copies; ++i) {
        // Built shown, so every collider has its body on the world before it is parked.
        engine::GameObject& copy = scene().instantiate(tmpl, kParkedPosition, glm::quat(1, 0, 0, 0));
        copy.setActive(false);
        pool_.push_back({&tmpl, &copy, false});
    }
}

engine::GameObject* PatchesRandomizerCS::takePatch(const engine::GameObject& tmpl, float x) {
    auto it =
        std::ranges::find_if(pool_, [&tmpl](const PooledPatch& p) { return p.tmpl == &tmpl && !p.inUse; });
    if (it == pool_.end()) {
        // A template the pool did not hold at start-up (it was changed since) gets a copy now.
        addCopies(tmpl, 1);
        it = std::prev(pool_.end());
    }
    it->inUse = true;
    engine::GameObject& patch = *it->instance;
    resetToTemplate(patch, tmpl);
    patch.transform().setPosition(glm::vec3(x, 0, 0));
    patch.transform().setRotation(glm::quat(1, 0, 0, 0));
    patch.setActive(true);
    return &patch;
}

void PatchesRandomizerCS::releasePatch(engine::GameObject& patch) {
    const auto it =
        std::ranges::find_if(pool_, [&patch](const PooledPatch& p) { return p.instance == &patch; });
    if (it == pool_.end()) {
        scene().destroy(patch);
        return;
    }
    it->inUse = false;
    patch.setActive(false);
}

void PatchesRandomizerCS::instantiateStartPatch() {
    goCurrentPatch = takePatch(*startPatchTemplate, 0);
    goNextPatch = drawPatch(fPatchDistance);
}

void PatchesRandomizerCS::instantiateNextPatch() {
    goNextPatch = drawPatch(fPatchDistance * static_cast<float>(iCurrentPNum + 1));
}

void PatchesRandomizerCS::createNewPatch() {
    // A patch behind that is still there (the runner never got 100 units into the patch it is
    // leaving) goes now, so no more than three patches exist and the new one takes the next slot.
    if (goPreviousPatch && goPreviousPatch != goCurrentPatch) {
        releasePatch(*goPreviousPatch);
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
