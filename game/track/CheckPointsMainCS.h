#pragma once
#include "engine/core/Component.h"

#include <glm/glm.hpp>
#include <span>
#include <vector>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace lanechase {

class InGameScriptCS;
class ControllerScriptCS;
class PatchesRandomizerCS;
class ElementsGeneratorCS;

// The road's centre line at run time: the curves of the current and the next patch, walked by
// distance. Sits on "Player" and initialises before the patch randomizer lays the first patches.
class CheckPointsMainCS : public engine::Component {
    ENGINE_COMPONENT(CheckPointsMainCS)
public:
    float defaultPathLength = 3000;             // x-spacing of patch origins; start value of both lengths
    static inline float fPathLength = 3000;     // length of the current patch's curve
    static inline float fNextPathLength = 3000; // length of the next patch's curve
    float CurrentAngle = 0;                     // heading at the runner, degrees in (-180, 180]
    glm::vec3 CurrentDir{0};                    // unnormalised tangent at the runner
    glm::vec2 Current_MidPoint{0};              // curve point at the runner as (x, z)
    std::vector<glm::vec3> CPPositions;         // current patch's control-point table, shifted into place
    std::vector<glm::vec3> NextCPPositions;     // next patch's control-point table, shifted into place
    float WaypointAngle = 0;                    // heading at the point of the latest point query
    float CurrentPercent = 0;                   // fraction of the current curve at the runner
    engine::GameObject* goCPsGroup = nullptr;   // checkpoint group of the current patch
    engine::GameObject* goNextCPsGroup = nullptr;
    engine::Transform* tCPsGroup = nullptr;
    engine::Transform* tNextCPsGroup = nullptr;
    InGameScriptCS* hInGameScriptCS = nullptr;
    ControllerScriptCS* hControllerScriptCS = nullptr;
    PatchesRandomizerCS* hPatchesRandomizerCS = nullptr;
    ElementsGeneratorCS* hElementsGeneratorCS = nullptr;
    int PatchNumber = 0; // current-patch loads so far; the x-shift multiplier of loaded tables

    void reflect(engine::Fields& f) override;
    void start() override;

    float getDefaultPathLength() const { return defaultPathLength; }
    void setChildGroups();
    void SetCurrentPatchCPs();
    void SetNextPatchCPs();
    // Advances the runner by CurrentForwardSpeed from CurrentDistanceOnPath, switching to the next
    // patch at the end of this one; returns the new distance along the (possibly new) current patch.
    float SetNextMidPointandRotation(float CurrentDistanceOnPath, float CurrentForwardSpeed);

    static glm::vec3 Interp(std::span<const glm::vec3> pts, float t);
    static float PosAngleofVector(const glm::vec3& InputVector);
    static glm::vec3 RotateY0Vector(const glm::vec3& inputVector, float angletoRotate);

    glm::vec3 getCurrentWSPointBasedOnPercent(float Percent_Val);
    glm::vec3 getNextWSPointBasedOnPercent(float Percent_Val);

    float getCurrentAngle() const { return CurrentAngle; }
    float getWaypointAngle() const { return WaypointAngle; }
    glm::vec3 getCurrentDirection() const { return CurrentDir; }
    glm::vec2 getCurrentMidPoint() const { return Current_MidPoint; }

private:
    // Copies a checkpoint group's stored table shifted by PatchNumber patches; false (and a log
    // line) when the patch cannot be loaded, leaving the table as it was.
    bool loadTable(engine::GameObject* group, engine::Transform*& groupTransform,
                   std::vector<glm::vec3>& table, float& length);
    glm::vec3 pointOnTable(std::span<const glm::vec3> table, float percent);
};

} // namespace lanechase
