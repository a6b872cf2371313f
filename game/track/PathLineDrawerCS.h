#pragma once
#include "engine/core/Component.h"

#include <glm/glm.hpp>
#include <optional>
#include <span>
#include <vector>

namespace engine {
class GameObject;
}

namespace lanechase {

// On every patch template's checkpoint group: the curve through its checkpoints, resampled at
// equal arc-length steps and stored with the template by the authoring run, and its length.
class PathLineDrawerCS : public engine::Component {
    ENGINE_COMPONENT(PathLineDrawerCS)
public:
    static constexpr int kSampleSlots = 51;                  // equally spaced curve points
    static constexpr int kResampledCount = kSampleSlots + 2; // with the mirrored ends

    // How an authoring run ended.
    enum class Authoring { Done, TooFewCheckpoints, SlotOverflow };

    std::vector<glm::vec3> Parameterized_CPPositions = std::vector<glm::vec3>(kResampledCount, glm::vec3(0));
    float fPathLength = 3000;

    void reflect(engine::Fields& f) override;

    // The authoring action. Unless it is Done, fPathLength keeps its previous value (after an
    // overflow the unresampled control-point table stays, as the walk was abandoned there).
    Authoring SetCPValues() { return SetCurrentPatchCPs(); }
    Authoring SetCurrentPatchCPs();

    // Orders entries startIndex .. endIndex-1 by name (plain string order, so at most 99 "CP_NN").
    static std::vector<engine::GameObject*>& SortCPsbyName(std::vector<engine::GameObject*>& CPs,
                                                           int startIndex, int endIndex);
    static std::vector<glm::vec3> PathControlPointGenerator(std::span<const glm::vec3> path);
    // The 53-entry table through 51 points about L/50 apart into `out`; SlotOverflow (and `out`
    // untouched) when the walk would store a sample beyond the 51 slots.
    static Authoring ParameterizeCPs(std::span<const glm::vec3> pts, std::vector<glm::vec3>& out);
    static float PathLength(std::span<const glm::vec3> pathPoints);
    static glm::vec3 Interp(std::span<const glm::vec3> pts, float t);
};

const char* authoringText(PathLineDrawerCS::Authoring result);

} // namespace lanechase
