#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// content/project.json: layer names, tags, the physics tick and the quality levels.
struct QualityLevel {
    std::string name;
    int pixelLightCount = 4;
    float shadowDistance = 150;
    int shadowCascades = 1;
};

struct Project {
    std::map<std::string, int, std::less<>> layers{{"Default", 0}};
    std::vector<std::string> tags{"Untagged"};
    float fixedDeltaTime = 0.02f;
    std::vector<QualityLevel> qualityLevels;
    int defaultQuality = 0;
    // The level a software rasteriser starts at when the default is higher; below 0, the default.
    int softwareQuality = -1;

    std::optional<int> layer(std::string_view name) const;
    std::string_view layerName(int layer) const;
    bool hasTag(std::string_view tag) const;

    // Throws ContentError for a damaged file.
    static Project load(const std::filesystem::path& file);
};

} // namespace engine
