/*
 * Hands the obstacle's two authored values to the engine's field visitor.
 */
#include "game/track/ObstacleScriptCS.h"

namespace lanechase {

void ObstacleScriptCS::reflect(engine::Fields& f) {
    f("obstacleAreaType", obstacleAreaType);
    f("frequency", frequency);
}

} // namespace lanechase
