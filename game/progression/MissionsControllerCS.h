#pragma once
#include "engine/core/Component.h"

#include <array>

namespace lanechase {

// The three active missions on "Player"; the rest of their behaviour comes with the progression.
class MissionsControllerCS : public engine::Component {
    ENGINE_COMPONENT(MissionsControllerCS)
public:
    enum class MissionTypes : int {
        Score = 0,
        Distance = 1,
        Powerups = 2,
        Jump = 3,
        Duck = 4,
        Currency = 5,
        StartGame = 6
    };
    static constexpr int kMissionTypesCount = 7;

    void reflect(engine::Fields& f) override;

    void incrementMissionCount(MissionTypes type) { incrementMissionCount(type, 1); }
    void incrementMissionCount(MissionTypes type, int iVal);
    void checkCompletion() {}
    void updateMenuDescriptions() {}

    // The count reached per mission type in this scene; not stored.
    std::array<int, kMissionTypesCount> missionsProgress{};
};

} // namespace lanechase

template <> struct engine::EnumNames<lanechase::MissionsControllerCS::MissionTypes> {
    static constexpr std::array<engine::EnumEntry, 7> entries{{{"Score", 0},
                                                               {"Distance", 1},
                                                               {"Powerups", 2},
                                                               {"Jump", 3},
                                                               {"Duck", 4},
                                                               {"Currency", 5},
                                                               {"StartGame", 6}}};
};
