#pragma once
#include "engine/core/Component.h"

#include <array>

namespace lanechase {

// The long-term achievements on "Player"; the rest of their behaviour comes with the progression.
class GlobalAchievementControllerCS : public engine::Component {
    ENGINE_COMPONENT(GlobalAchievementControllerCS)
public:
    enum class GlobalAchievementTypes : int {
        Score = 0,
        Distance = 1,
        Powerups = 2,
        Jump = 3,
        Duck = 4,
        Currency = 5,
        StartGame = 6
    };
    static constexpr int kAchievementTypesCount = 7;

    void reflect(engine::Fields& f) override;

    void incrementAchievementCount(GlobalAchievementTypes type) { incrementAchievementCount(type, 1); }
    void incrementAchievementCount(GlobalAchievementTypes type, int iVal);
    void checkCompletion(GlobalAchievementTypes) {}
    void updateMenuDescription() {}

    // The running count per achievement type.
    std::array<int, kAchievementTypesCount> achievementsProgress{};
};

} // namespace lanechase

template <> struct engine::EnumNames<lanechase::GlobalAchievementControllerCS::GlobalAchievementTypes> {
    static constexpr std::array<engine::EnumEntry, 7> entries{{{"Score", 0},
                                                               {"Distance", 1},
                                                               {"Powerups", 2},
                                                               {"Jump", 3},
                                                               {"Duck", 4},
                                                               {"Currency", 5},
                                                               {"StartGame", 6}}};
};
