#pragma once
#include <optional>
#include <string>
#include <vector>

namespace lanechase {

struct PrefSetting {
    std::string key;
    bool isString = false;
    int intValue = 0;
    std::string text;
};

struct ScreenshotRequest {
    long frame = 0;
    std::string file;
};

// The command line, as tools and tests drive the game.
struct Options {
    std::string variant = "3d";
    std::string scene; // empty: the variant's scene
    std::string dataDir;
    int width = 0, height = 0; // 0: the default for the mode
    bool headless = false;
    bool offscreen = false;
    long frames = -1; // -1: until quit
    float frameDt = 1.0f / 60.0f;
    std::optional<unsigned> seed;
    std::string replay;
    std::string record;
    bool autoplay = false;
    bool launch = false;
    std::vector<std::string> watches;
    int watchEvery = 1;
    std::string logFile;
    std::vector<PrefSetting> prefs;
    std::string ads; // finish|skip|fail|unavailable, or empty for the network's own behaviour
    std::vector<ScreenshotRequest> screenshots;
    bool editor = false;
    bool fullscreen = false;
    bool version = false;
    bool help = false;
};

struct ParseResult {
    Options options;
    std::string error; // non-empty: a usage error (exit 2)
};

ParseResult parseOptions(int argc, const char* const* argv);
const char* usageText();

} // namespace lanechase
