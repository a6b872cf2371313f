#pragma once
#include "engine/core/Component.h"

#include <vector>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace lanechase {

class InGameScriptCS;
class ElementsGeneratorCS;
class CheckPointsMainCS;

// The endless road: keeps the patch behind, the one the runner is on and the one ahead, lays a
// randomly drawn patch ahead at every switch and removes the one behind 100 units into the next.
// Patches come from hidden copies built at start-up (three of each pool template, as the same one
// may be behind, under and ahead of the runner): laying one shows a copy reset to its template,
// removing one hides it, so nothing is created or destroyed during play.
class PatchesRandomizerCS : public engine::Component {
    ENGINE_COMPONENT(PatchesRandomizerCS)
public:
    std::vector<engine::GameObject*> patchesTemplates; // pool drawn for every patch after the first
    engine::GameObject* startPatchTemplate = nullptr;  // first patch of every run
    engine::GameObject* goPreviousPatch = nullptr;
    engine::GameObject* goCurrentPatch = nullptr;
    engine::GameObject* goNextPatch = nullptr;
    float fPatchDistance = 3000;          // x-spacing between patch origins
    engine::Transform* tPlayer = nullptr; // the runner
    float fPreviousTotalDistance = 0;     // summed curve lengths of the patches completed
    int iCurrentPNum = 1;                 // decides where the next patch goes and when the one behind goes
    InGameScriptCS* hInGameScriptCS = nullptr;
    ElementsGeneratorCS* hElementsGeneratorCS = nullptr;
    CheckPointsMainCS* hCheckPointsMainCS = nullptr;

    void reflect(engine::Fields& f) override;
    void start() override;
    void update() override;

    float getCoveredDistance() const { return fPreviousTotalDistance; }
    engine::GameObject* getCurrentPatch() const { return goCurrentPatch; }
    engine::GameObject* getNextPatch() const { return goNextPatch; }
    void createNewPatch();
    void instantiateStartPatch();
    void instantiateNextPatch();

    // Hidden copies kept for reuse, shown or not (for the scene checks of tests and tools).
    int pooledPatchCount() const { return static_cast<int>(pool_.size()); }

private:
    struct PooledPatch {
        const engine::GameObject* tmpl = nullptr;
        engine::GameObject* instance = nullptr;
        bool inUse = false;
    };

    engine::GameObject* drawPatch(float x);
    void buildPool();
    void addCopies(const engine::GameObject& tmpl, int copies);
    // A free copy of `tmpl` reset to it, at (x, 0, 0) unrotated and shown.
    engine::GameObject* takePatch(const engine::GameObject& tmpl, float x);
    void releasePatch(engine::GameObject& patch);

    std::vector<PooledPatch> pool_;
};

} // namespace lanechase
