#include "game/progression/GlobalAchievementControllerCS.h"

namespace lanechase {

void GlobalAchievementControllerCS::reflect(engine::Fields& f) {
    f("achievementsProgress", achievementsProgress, engine::Access::Private);
}

void GlobalAchievementControllerCS::incrementAchievementCount(GlobalAchievementTypes type, int iVal) {
    const int i = static_cast<int>(type);
    if (i < 0 || i >= kAchievementTypesCount) return;
    achievementsProgress[static_cast<std::size_t>(i)] += iVal;
    checkCompletion(type);
}

} // namespace lanechase
