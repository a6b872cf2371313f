#include "game/interface/HUDDistanceScore.h"
#include "game/progression/GlobalAchievementControllerCS.h"
#include "game/progression/MissionsControllerCS.h"
#include "game/run/InGameScriptCS.h"

#include <cmath>

namespace lanechase {

namespace {
constexpr float kUpdateInterval = 0.1f; // seconds of game time between two score updates
using MissionType = MissionsControllerCS::MissionTypes;
using AchievementType = GlobalAchievementControllerCS::GlobalAchievementTypes;
} // namespace

void advanceDistanceScore(HUDDistanceClock c, float mileage, float now, const HUDScoreListeners& l) {
    if (c.fCurrentTime - c.fPreviousTime >= kUpdateInterval) {
        // The fraction lost here is not carried over to the next update.
        const int delta = static_cast<int>(c.fCurrentDistance - c.fPreviousDistance);
        if (l.run) l.run->incrementLevelScore(delta);
        if (l.missions) l.missions->incrementMissionCount(MissionType::Score, delta);
        if (l.achievements) l.achievements->incrementAchievementCount(AchievementType::Score, delta);
        c.fPreviousDistance = c.fCurrentDistance;
        c.fCurrentDistance = mileage;
        if (l.missions) l.missions->incrementMissionCount(MissionType::Distance);
        if (l.achievements) l.achievements->incrementAchievementCount(AchievementType::Distance);
        c.fPreviousTime = c.fCurrentTime;
    } else {
        c.fCurrentDistance = mileage;
    }
    c.fCurrentTime = now;
}

bool isDistanceMilestone(float distance, float interval) {
    // Halves go to the even neighbour, as the default rounding mode does. A distance that rounds to 0
    // (the first ticks of a run) is no milestone, though 0 is a multiple of the interval.
    const float nearest = std::nearbyint(distance);
    return std::fmod(nearest, interval) == 0.0f && nearest != 0.0f;
}

} // namespace lanechase
