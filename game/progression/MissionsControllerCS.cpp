#include "game/progression/MissionsControllerCS.h"

namespace lanechase {

void MissionsControllerCS::reflect(engine::Fields& f) {
    f("missionsProgress", missionsProgress, engine::Access::Private);
}

void MissionsControllerCS::incrementMissionCount(MissionTypes type, int iVal) {
    const int i = static_cast<int>(type);
    if (i < 0 || i >= kMissionTypesCount) return;
    missionsProgress[static_cast<std::size_t>(i)] += iVal;
    checkCompletion();
}

} // namespace lanechase
