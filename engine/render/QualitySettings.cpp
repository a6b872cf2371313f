/*
 * Holds the quality levels and copies the chosen one's values into the current settings, through
 * setters that raise negatives to zero.
 */
#include "engine/render/QualitySettings.h"

#include <algorithm>

namespace engine {

QualitySettings::QualitySettings(std::span<const QualityLevel> levels, int initial)
    : levels_(levels.begin(), levels.end()) {
    // setLevel() clamps to 0..levelCount() - 1 and then indexes, so there must be at least one
    // level.
    if (levels_.empty()) levels_.push_back(QualityLevel{.name = "Default"});
    level_ = -1;
    setLevel(initial);
}

std::string_view QualitySettings::levelName(int level) const {
    if (level < 0 || level >= levelCount()) return {};
    return levels_[static_cast<std::size_t>(level)].name;
}

// Overwrites values changed one by one since the last call, even when the level stays the same.
void QualitySettings::setLevel(int level) {
    level_ = std::clamp(level, 0, levelCount() - 1);
    const QualityLevel& l = levels_[static_cast<std::size_t>(level_)];
    setPixelLightCount(l.pixelLightCount);
    setShadowDistance(l.shadowDistance);
    setShadowCascades(l.shadowCascades);
}

} // namespace engine
