#pragma once
#include "engine/core/Component.h"

#include <array>
#include <string>
#include <vector>

namespace lanechase {

class MenuScriptCS;
class WidgetMenuScript;
class InGameScriptCS;
class HUDControllerCS;
class WidgetHUDScript;

// The three active missions on "Player". Actions reported by type count towards them; a mission
// that reaches its count is announced on the HUD and its slot takes the next mission of the list
// "MissionsList", which rotates in file order and wraps. The slots and the rotation are stored;
// the counts start from zero with every game scene. Progress is kept per type, so two missions of
// one type advance together.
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

    class MissionDetail {
    public:
        std::string missionDescription;
        int missionCount = 0;
        MissionTypes missionType = MissionTypes::Score;
        void reflect(engine::Fields& f);
    };

    void reflect(engine::Fields& f) override;
    void start() override;

    void incrementMissionCount(MissionTypes type) { incrementMissionCount(type, 1); }
    void incrementMissionCount(MissionTypes type, int iVal);
    void checkCompletion();
    // missionIndex is a slot number.
    void markMissionComplete(int missionIndex);
    int getNextMission();
    void updateMenuDescriptions();

    // The count reached per mission type in this scene; not stored.
    std::array<int, kMissionTypesCount> missionsProgress{};

    // Read-only views of the state, for tests.
    const std::vector<MissionDetail>& missionList() const { return missions; }
    const std::vector<int>& activeMissions() const { return iActiveMissions; }
    int nextMission() const { return iNextMission; }
    const std::string& menuDescription() const { return sDescription; }

private:
    bool customMenusInUse() const;
    const MissionDetail& slotMission(int slot) const;

    MenuScriptCS* hMenuScriptCS = nullptr;
    WidgetMenuScript* hWidgetMenuScript = nullptr;
    InGameScriptCS* hInGameScriptCS = nullptr;
    HUDControllerCS* hHUDControllerCS = nullptr;
    WidgetHUDScript* hWidgetHUDScript = nullptr;
    std::vector<MissionDetail> missions;
    int iActiveMissionCount = 3;
    std::vector<int> iActiveMissions;
    int iNextMission = 0;
    int iTotalMissionCount = 0;

    // Built once so that counting writes no new strings: the slots' store keys, the menu text and
    // the text of the notice a completed mission drops onto the HUD.
    std::vector<std::string> slotKeys;
    std::string sDescription;
    std::string sNotice;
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
