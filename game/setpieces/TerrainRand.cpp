/*
 * Hands the five scattering settings to the engine by name; no other work happens here.
 */
#include "game/setpieces/TerrainRand.h"

namespace lanechase {

void TerrainRand::reflect(engine::Fields& f) {
    f("objectTemplate", objectTemplate);
    f("count", count);
    f("randomRotationX", randomRotationX);
    f("randomRotationY", randomRotationY);
    f("randomRotationZ", randomRotationZ);
}

} // namespace lanechase
