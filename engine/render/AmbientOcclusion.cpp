/*
 * Exposes the effect's settings as fields and decides whether it draws; an intensity of zero or
 * less turns it off at every quality level.
 */
#include "engine/render/AmbientOcclusion.h"
#include "engine/render/QualitySettings.h"

namespace engine {

void AmbientOcclusion::reflect(Fields& f) {
    f("intensity", intensity);
    f("radius", radius);
    f("minimumQualityLevel", minimumQualityLevel);
}

bool AmbientOcclusion::appliesAt(const QualitySettings& quality) const {
    return enabled() && intensity > 0 && quality.level() >= minimumQualityLevel;
}

} // namespace engine
