#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Text the game ships with, asked for by name: "MissionsList" is the file MissionsList.txt in the
// folder. Text put in by name takes the place of a file of that name (tests, tools).
class TextResources {
public:
    // A bare engine (tests, tools) reads the texts of the source tree; the game sets its content's.
    TextResources();

    void setFolder(std::filesystem::path folder) { folder_ = std::move(folder); }
    const std::filesystem::path& folder() const { return folder_; }

    void put(std::string name, std::string text);
    void remove(std::string_view name);

    // The whole text, byte for byte; nothing when there is no such resource or it cannot be read.
    std::optional<std::string> load(std::string_view name) const;

private:
    std::filesystem::path folder_;
    std::map<std::string, std::string, std::less<>> given_;
};

} // namespace engine
