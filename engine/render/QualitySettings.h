#pragma once
#include "engine/core/Project.h"

#include <span>
#include <string_view>
#include <vector>

namespace engine {

// The quality levels of content/project.json and the values the lighting reads now. Choosing a
// level loads its values; each value may then be changed on its own (a camera's pre-render hook
// may zero the pixel light count and restore it afterwards).
//
// What the values do: up to `pixelLightCount` lights are pixel lights (directional ones first; a
// point light lights only as a pixel light); blob shadows are drawn within `shadowDistance` of the
// camera (0: none). The renderer keeps `shadowCascades` for the game to read; its blob shadows
// have no cascades.
class QualitySettings {
public:
    // No levels: one level "Default" with the built-in values.
    explicit QualitySettings(std::span<const QualityLevel> levels = {}, int initial = 0);

    int level() const { return level_; }
    int levelCount() const { return static_cast<int>(levels_.size()); }
    std::string_view levelName() const { return levels_[static_cast<std::size_t>(level_)].name; }
    std::string_view levelName(int level) const;
    // Clamped to the levels there are.
    void setLevel(int level);
    void increaseLevel() { setLevel(level_ + 1); }
    void decreaseLevel() { setLevel(level_ - 1); }

    int pixelLightCount() const { return pixelLightCount_; }
    void setPixelLightCount(int count) { pixelLightCount_ = count < 0 ? 0 : count; }
    float shadowDistance() const { return shadowDistance_; }
    void setShadowDistance(float distance) { shadowDistance_ = distance < 0 ? 0 : distance; }
    int shadowCascades() const { return shadowCascades_; }
    void setShadowCascades(int cascades) { shadowCascades_ = cascades < 0 ? 0 : cascades; }

private:
    std::vector<QualityLevel> levels_;
    int level_ = 0;
    int pixelLightCount_ = 0;
    float shadowDistance_ = 0;
    int shadowCascades_ = 0;
};

} // namespace engine
