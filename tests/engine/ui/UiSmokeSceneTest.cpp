// The widget demo scene through the game binary: loaded from its file, laid out headless, and
// pressed by the replay's taps at the widgets' centres.
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

// Runs the game binary through the shell and returns the JSON objects it printed, one per line.
// Lines that do not start with a brace are skipped. If the process cannot be started the result is
// empty, which the caller's size check turns into a failure.
std::vector<nlohmann::json> run(const std::string& args) {
    const std::string cmd = std::string(LANECHASE_BINARY) + " " + args + " 2>/dev/null";
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return {};
    std::array<char, 4096> buf{};
    while (std::size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    // The output has been read to its end before this waits for the process, so the child cannot
    // hang on a full pipe. Zero means a normal exit with code 0.
    EXPECT_EQ(pclose(p), 0) << cmd;
    std::vector<nlohmann::json> lines;
    std::istringstream in(out);
    for (std::string l; std::getline(in, l);)
        if (!l.empty() && l.front() == '{') lines.push_back(nlohmann::json::parse(l));
    return lines;
}

TEST(UiSmokeSceneTest, ReplayTapsPressWidgetsAtTheirCentresAtEitherScreenShape) {
    // The process id keeps test processes running at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("lanechase-ui-smoke-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path replay = dir / "taps.txt";
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before the binary reads it. Taps name objects rather than pixels, so one replay serves both
    // screen shapes.
    std::ofstream(replay) << "5 tap UI Root (2D)/Camera/Anchor/SettingsMenu/Off\n"
                             "15 tap UI Root (2D)/Camera/Anchor/SettingsMenu/Button_Home\n";
    const std::string menu = "UI Root (2D)/Camera/Anchor/SettingsMenu/";
    for (const char* size : {"540x960", "1280x720"}) {
        // Watching every 24 frames over a run of 25 gives one report before the tap at frame 5 and
        // one after the tap at frame 15. The watch arguments are quoted because the object paths
        // hold spaces and brackets, which the shell would otherwise interpret.
        const auto lines =
            run("--headless --scene content/scenes/ui-smoke.json --data-dir " + (dir / "data").string() +
                " --size " + size + " --frames 25 --watch-every 24 --replay " + replay.string() +
                " --watch \"" + menu + "On:UiCheckBox.checked\" --watch \"" + menu +
                "Off:UiCheckBox.checked\" --watch \"" + menu + "Button_Home:UiButton.clicks\"");
        ASSERT_GE(lines.size(), 2u) << size;
        EXPECT_EQ(lines.front()[menu + "On:UiCheckBox.checked"], true) << size;
        EXPECT_EQ(lines.front()[menu + "Off:UiCheckBox.checked"], false) << size;
        EXPECT_EQ(lines.back()[menu + "On:UiCheckBox.checked"], false) << size;
        EXPECT_EQ(lines.back()[menu + "Off:UiCheckBox.checked"], true) << size;
        EXPECT_EQ(lines.back()[menu + "Button_Home:UiButton.clicks"], 1) << size;
    }
    fs::remove_all(dir);
}

} // namespace
