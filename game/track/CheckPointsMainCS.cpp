/*
 * Turns distance travelled into a point and heading on the road's centre line. Two point tables,
 * one for the current patch and one for the next, are copied from the patches' checkpoint groups
 * and shifted along x to where the patches lie. The per-step update walks the current table and,
 * at its end, has a new patch created before it reloads both tables. The element generator queries
 * the same tables by fraction and picks up the heading that each query leaves in WaypointAngle.
 */
#include "game/track/CheckPointsMainCS.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/run/InGameScriptCS.h"
#include "game/runner/ControllerScriptCS.h"
#include "game/track/ElementsGeneratorCS.h"
#include "game/track/PatchesRandomizerCS.h"
#include "game/track/PathLineDrawerCS.h"

#include <cmath>
#include <string>

namespace lanechase {

namespace {
constexpr float kDegreesPerRadian = 57.3f; // the track's and the runner's conversion factor
constexpr float kTangentHalfStep = 0.001f; // parameter offset of the finite-difference tangent

// A heading in [0, 360) folded into (-180, 180].
float wrapHeading(float degrees) {
    // For example, 270 becomes -90, while exactly 180 stays as it is.
    return degrees > 180 ? degrees - 360 : degrees;
}

// The last direct child whose name holds "CheckPoints"; `group` keeps its value when none does.
void findCheckPointsGroup(const engine::GameObject* patch, engine::GameObject*& group) {
    if (!patch) return;
    // The loop has no early exit, which is why a later match replaces an earlier one.
    for (const auto& child : patch->children())
        if (child->name().find("CheckPoints") != std::string::npos) group = child.get();
}
} // namespace

void CheckPointsMainCS::reflect(engine::Fields& f) {
    using engine::Access;
    f("defaultPathLength", defaultPathLength, Access::Private);
    f("CurrentAngle", CurrentAngle, Access::Private);
    f("CurrentDir", CurrentDir, Access::Private);
    f("Current_MidPoint", Current_MidPoint, Access::Private);
    f("CPPositions", CPPositions, Access::Private);
    f("NextCPPositions", NextCPPositions, Access::Private);
    f("WaypointAngle", WaypointAngle, Access::Private);
    f("CurrentPercent", CurrentPercent, Access::Private);
    f("goCPsGroup", goCPsGroup, Access::Private);
    f("goNextCPsGroup", goNextCPsGroup, Access::Private);
    f("tCPsGroup", tCPsGroup, Access::Private);
    f("tNextCPsGroup", tNextCPsGroup, Access::Private);
    f("hInGameScriptCS", hInGameScriptCS, Access::Private);
    f("hControllerScriptCS", hControllerScriptCS, Access::Private);
    f("hPatchesRandomizerCS", hPatchesRandomizerCS, Access::Private);
    f("hElementsGeneratorCS", hElementsGeneratorCS, Access::Private);
    f("PatchNumber", PatchNumber, Access::Private);
}

void CheckPointsMainCS::start() {
    hInGameScriptCS = getComponent<InGameScriptCS>();
    hControllerScriptCS = getComponent<ControllerScriptCS>();
    hPatchesRandomizerCS = getComponent<PatchesRandomizerCS>();
    hElementsGeneratorCS = getComponent<ElementsGeneratorCS>();
    WaypointAngle = 0;
    CurrentPercent = 0;
    // Both lengths are static and outlive the component, so they are put back here rather than
    // keeping values from an earlier run.
    fPathLength = defaultPathLength;
    fNextPathLength = defaultPathLength;
}

// The table loads read the groups stored here, so this has to run after the randomizer has changed
// its patches and before the tables are loaded; otherwise the loads copy the previous patches'
// points.
void CheckPointsMainCS::setChildGroups() {
    if (!hPatchesRandomizerCS) return;
    findCheckPointsGroup(hPatchesRandomizerCS->getCurrentPatch(), goCPsGroup);
    findCheckPointsGroup(hPatchesRandomizerCS->getNextPatch(), goNextCPsGroup);
}

bool CheckPointsMainCS::loadTable(engine::GameObject* group, engine::Transform*& groupTransform,
                                  std::vector<glm::vec3>& table, float& length) {
    if (!group) {
        debugLog("EXCEPTION: a patch has no child named \"CheckPoints\". Check the user documentation.");
        return false;
    }
    groupTransform = &group->transform();
    const auto* drawer = group->getComponent<PathLineDrawerCS>();
    if (!drawer) {
        debugLog("EXCEPTION: the checkpoint group \"" + group->path() +
                 "\" has no PathLineDrawerCS. Check the user documentation.");
        return false;
    }
    // Length and table are written only after both the group and its drawer are found, so a failed
    // load keeps the old pair together.
    length = drawer->fPathLength;
    // Same size every patch after the first, so the copy reuses the table's storage.
    const float shift = static_cast<float>(PatchNumber) * defaultPathLength;
    // With a spacing of 3000 and PatchNumber 2, each x moves by 6000; y and z are copied
    // unchanged.
    table.resize(drawer->Parameterized_CPPositions.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        table[i] = drawer->Parameterized_CPPositions[i];
        table[i].x += shift;
    }
    return true;
}

// Has to run before SetNextPatchCPs, which relies on the raised PatchNumber. From PatchNumber 0
// the current table is shifted by 0 and the next one by 3000; at the following switch the shifts
// are 3000 and 6000.
void CheckPointsMainCS::SetCurrentPatchCPs() {
    CurrentAngle = 90;
    loadTable(goCPsGroup, tCPsGroup, CPPositions, fPathLength);
    // Advanced even for a faulty patch, so later patches still land on their placement offsets.
    ++PatchNumber;
}

void CheckPointsMainCS::SetNextPatchCPs() {
    loadTable(goNextCPsGroup, tNextCPsGroup, NextCPPositions, fNextPathLength);
}

float CheckPointsMainCS::SetNextMidPointandRotation(float CurrentDistanceOnPath, float CurrentForwardSpeed) {
    float d = CurrentDistanceOnPath;
    const float v = CurrentForwardSpeed;
    CurrentPercent = (d + v) / fPathLength;
    if (CurrentPercent >= 1) {
        // Saved now because reloading the current patch overwrites fPathLength, and the overshoot
        // must be measured against the curve just finished.
        const float completed = fPathLength;
        PatchesRandomizerCS* randomizer = hPatchesRandomizerCS;
        if (engine::GameObject* player = scene().find("Player"))
            if (auto* r = player->getComponent<PatchesRandomizerCS>()) randomizer = r;
        // The new patch has to exist before the two loads below, which copy from the patches'
        // checkpoint groups.
        if (randomizer) randomizer->createNewPatch();
        const float carried = std::fabs(d + v - completed);
        SetCurrentPatchCPs();
        SetNextPatchCPs();
        d = carried;
        CurrentPercent = (carried + v) / fPathLength;
    }
    const glm::vec3 p = Interp(CPPositions, CurrentPercent);
    Current_MidPoint = glm::vec2(p.x, p.z);
    // The tangent is the difference of two points 0.001 of the curve either side of the runner, so
    // its length depends on the curve and only its direction is used for the heading.
    CurrentDir = Interp(CPPositions, CurrentPercent + kTangentHalfStep) -
                 Interp(CPPositions, CurrentPercent - kTangentHalfStep);
    CurrentAngle = wrapHeading(PosAngleofVector(CurrentDir));
    return d + v;
}

glm::vec3 CheckPointsMainCS::Interp(std::span<const glm::vec3> pts, float t) {
    return PathLineDrawerCS::Interp(pts, t);
}

float CheckPointsMainCS::PosAngleofVector(const glm::vec3& InputVector) {
    // Measured from +x towards +z with y ignored. A vector (1, 0, -1) gives about -45, returned as
    // about 315, which wrapHeading turns back into -45.
    float a = std::atan2(InputVector.z, InputVector.x) * kDegreesPerRadian;
    if (a < 0) a += 360;
    return a;
}

// Turns from +x towards +z, the same sense as PosAngleofVector, and drops y: (1, 0, 0) turned by
// 90 degrees gives about (0, 0, 1).
glm::vec3 CheckPointsMainCS::RotateY0Vector(const glm::vec3& inputVector, float angletoRotate) {
    const float a = angletoRotate / kDegreesPerRadian;
    const float c = std::cos(a);
    const float s = std::sin(a);
    return {inputVector.x * c - inputVector.z * s, 0.0f, inputVector.x * s + inputVector.z * c};
}

glm::vec3 CheckPointsMainCS::pointOnTable(std::span<const glm::vec3> table, float percent) {
    const glm::vec3 tangent =
        Interp(table, percent + kTangentHalfStep) - Interp(table, percent - kTangentHalfStep);
    // Each query overwrites this heading, so a caller must read it before asking for another
    // point.
    WaypointAngle = wrapHeading(PosAngleofVector(tangent));
    return Interp(table, percent);
}

glm::vec3 CheckPointsMainCS::getCurrentWSPointBasedOnPercent(float Percent_Val) {
    return pointOnTable(CPPositions, Percent_Val);
}

glm::vec3 CheckPointsMainCS::getNextWSPointBasedOnPercent(float Percent_Val) {
    return pointOnTable(NextCPPositions, Percent_Val);
}

} // namespace lanechase
