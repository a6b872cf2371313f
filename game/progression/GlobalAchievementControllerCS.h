#pragma once
#include "engine/core/Component.h"

#include <array>
#include <string>
#include <vector>

namespace lanechase {

class MenuScriptCS;
class WidgetMenuScript;
class InGameScriptCS;

// The long-term achievements on "Player": every goal of the list "GlobalAchievementsList" is
// active at once and counted across all runs and launches. Progress is kept per type; each
// unfinished achievement stores its type's counter on every report of that type, and one that
// reached its count stays complete for ever. The menu text is built when the scene is created.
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

    struct GlobalAchievementDetail {
        std::string achievementDescription;
        int achievementCount = 0;
        GlobalAchievementTypes achievementType = GlobalAchievementTypes::Score;
        bool achievementComplete = false;
        void reflect(engine::Fields& f);
    };

    void reflect(engine::Fields& f) override;
    void start() override;

    void incrementAchievementCount(GlobalAchievementTypes type) { incrementAchievementCount(type, 1); }
    void incrementAchievementCount(GlobalAchievementTypes type, int iVal);
    void checkCompletion(GlobalAchievementTypes achievementType);
    void updateMenuDescription();

    // The running count per achievement type.
    std::array<int, kAchievementTypesCount> achievementsProgress{};

    // Read-only views of the state, for tests.
    const std::vector<GlobalAchievementDetail>& achievementList() const { return achievements; }
    const std::string& menuDescription() const { return sDescription; }

private:
    bool customMenusInUse() const;

    MenuScriptCS* hMenuScriptCS = nullptr;
    WidgetMenuScript* hWidgetMenuScript = nullptr;
    InGameScriptCS* hInGameScriptCS = nullptr;
    int iTotalAchievementsCount = 0;
    std::vector<GlobalAchievementDetail> achievements;

    // Each achievement's store key, built once so that counting writes no new strings.
    std::vector<std::string> storeKeys;
    std::string sDescription;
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
