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

private:
    engine::GameObject* drawPatch(float x);
};

} // namespace lanechase
