#pragma once

namespace lanechase {

class InGameScriptCS;
class MissionsControllerCS;
class GlobalAchievementControllerCS;

// The distance-to-score bookkeeping both HUDs share, on the HUD's own fields.
struct HUDDistanceClock {
    float& fPreviousDistance;
    float& fCurrentDistance;
    float& fCurrentTime;
    float& fPreviousTime;
};

// Who hears of the score; any may be missing.
struct HUDScoreListeners {
    InGameScriptCS* run = nullptr;
    MissionsControllerCS* missions = nullptr;
    GlobalAchievementControllerCS* achievements = nullptr;
};

// One physics tick: at most every 0.1 s of game time the distance covered since the last update
// becomes score, reported to the run, the missions and the achievements.
void advanceDistanceScore(HUDDistanceClock clock, float mileage, float now,
                          const HUDScoreListeners& listeners);

// Whether the distance, rounded half to even, is a non-zero multiple of the notification interval.
bool isDistanceMilestone(float distance, float interval);

} // namespace lanechase
