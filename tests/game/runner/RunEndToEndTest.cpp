// The running game as the command line starts it: launched, nobody playing, on the game's own scene
// with the element generator's templates taken out, so the rider runs an empty road until a pit.
#include "tests/support/GameProcess.h"
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Output = testsupport::GameOutput;
using testsupport::runGame;

// content/scenes/game-3d.json with no element templates on "Player", written beside the data dir.
fs::path sceneWithoutElements(const fs::path& dir) {
    std::ifstream in("content/scenes/game-3d.json");
    nlohmann::ordered_json scene = nlohmann::ordered_json::parse(in);
    for (auto& object : scene["objects"])
        if (object.value("name", "") == "Player")
            for (auto& c : object["components"])
                if (c["type"] == "ElementsGeneratorCS") c = {{"type", "ElementsGeneratorCS"}};
    fs::create_directories(dir);
    const fs::path out = dir / "game-3d-empty-road.json";
    std::ofstream(out) << scene.dump();
    return out;
}

TEST(RunEndToEndTest, TheLaunchedRiderRunsAtTheWalkSpeedsPaceAcrossPatches) {
    const fs::path data = fs::temp_directory_path() / ("lanechase-run-e2e-" + std::to_string(::getpid()));
    const fs::path scene = sceneWithoutElements(data);
    const Output out = runGame("--headless --launch --seed 7 --frames 3000 --scene " + scene.string() +
                               " --data-dir " + data.string() +
                               " --watch Player:ControllerScriptCS.fCurrentDistance"
                               " --watch Player:CheckPointsMainCS.PatchNumber"
                               " --watch Player:ControllerScriptCS.fCurrentWalkSpeed --watch-every 300");
    fs::remove_all(data);
    ASSERT_EQ(out.status, 0) << out.text;
    ASSERT_EQ(out.samples.size(), 10u) << out.text;

    // Five seconds between samples: once up to speed the rider covers its walk speed each second,
    // until something (a pit, an obstacle) stops it; the interval in which it stopped is left out.
    const auto distance = [&](std::size_t i) {
        return out.samples[i]["Player:ControllerScriptCS.fCurrentDistance"].get<float>();
    };
    std::size_t end = out.samples.size();
    for (std::size_t i = 1; i < out.samples.size(); ++i)
        if (distance(i) == distance(i - 1)) {
            end = i - 1;
            break;
        }
    int paced = 0;
    for (std::size_t i = 2; i < end; ++i) {
        const float walk = out.samples[i]["Player:ControllerScriptCS.fCurrentWalkSpeed"].get<float>();
        EXPECT_NEAR(distance(i) - distance(i - 1), 5 * walk, 5 * walk * 0.06f) << "sample " << i;
        ++paced;
    }
    EXPECT_GE(paced, 4);
    int patch = 0;
    for (const auto& s : out.samples) {
        const int n = s["Player:CheckPointsMainCS.PatchNumber"].get<int>();
        EXPECT_GE(n, patch) << "the patch number never goes back";
        patch = n;
    }
    EXPECT_GE(patch, 3);
}

} // namespace
