/*
 * Loads project settings from JSON and looks up layers and tags in them. Loading starts from the
 * struct's defaults and replaces those the file names, so an absent key is no error. A file that
 * cannot be opened or parsed, or holds a wrong type or a value out of range, ends in a
 * ContentError.
 */
#include "engine/core/Project.h"
#include "engine/core/ContentError.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

namespace engine {

std::optional<int> Project::layer(std::string_view name) const {
    auto it = layers.find(name);
    if (it == layers.end()) return std::nullopt;
    return it->second;
}

std::string_view Project::layerName(int l) const {
    // If two names share an index, the alphabetically first wins, since the map is sorted. The
    // returned view points into the map and lives no longer than that entry.
    for (const auto& [name, index] : layers)
        if (index == l) return name;
    return {};
}

bool Project::hasTag(std::string_view tag) const {
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

Project Project::load(const std::filesystem::path& file) {
    const std::string f = file.string();
    std::ifstream in(file);
    if (!in) throw ContentError(f, "", "cannot be opened");
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(in);
    } catch (const nlohmann::json::parse_error& e) {
        throw ContentError(f, "", std::string("is not valid JSON (") + e.what() + ")");
    }
    Project p;
    try {
        if (j.contains("layers")) {
            // The file's list replaces the built-in "Default" layer instead of adding to it.
            p.layers.clear();
            for (const auto& [name, index] : j.at("layers").items()) {
                const int i = index.get<int>();
                if (i < 0 || i > 31) throw ContentError(f, "layers." + name, "layer must be 0-31");
                p.layers[name] = i;
            }
        }
        if (j.contains("tags")) p.tags = j.at("tags").get<std::vector<std::string>>();
        // New game objects carry this tag, so it must exist even when the file's list omits it.
        if (!p.hasTag("Untagged")) p.tags.insert(p.tags.begin(), "Untagged");
        if (j.contains("fixedDeltaTime")) p.fixedDeltaTime = j.at("fixedDeltaTime").get<float>();
        if (p.fixedDeltaTime <= 0) throw ContentError(f, "fixedDeltaTime", "must be positive");
        if (j.contains("qualityLevels")) {
            for (const auto& q : j.at("qualityLevels")) {
                QualityLevel l;
                l.name = q.value("name", "");
                l.pixelLightCount = q.value("pixelLightCount", 4);
                l.shadowDistance = q.value("shadowDistance", 150.0f);
                l.shadowCascades = q.value("shadowCascades", 1);
                p.qualityLevels.push_back(l);
            }
        }
        // A top level that is not an object, such as [1], passes the contains checks as having no
        // keys and is rejected here with a type error.
        p.defaultQuality = j.value("defaultQuality", 0);
        p.softwareQuality = j.value("softwareQuality", -1);
    } catch (const nlohmann::json::exception& e) {
        throw ContentError(f, "", std::string("has a wrongly typed entry (") + e.what() + ")");
    }
    return p;
}

} // namespace engine
