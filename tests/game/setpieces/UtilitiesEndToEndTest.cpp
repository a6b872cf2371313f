// The game binary as a player starts it: the policy notice on first launch only, and the
// screenshot key writing numbered pictures into the data directory across restarts.
#include "engine/render/GlContext.h"
#include "tests/support/GameProcess.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stb_image.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Output = testsupport::GameOutput;
using testsupport::runGame;

// Both tests run the game as separate processes and judge it by exit status, the values it was
// told to watch and the files it leaves. Within a test the launches share one data directory, so
// what one process saves is what the next one finds. That directory comes from here: anything left
// under the same name is deleted first, so the first launch starts with no saved state, and the
// test removes it when done.
fs::path freshDir(const std::string& name) {
    const fs::path d = fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

TEST(UtilitiesEndToEndTest, ThePolicyNoticeShowsOnTheFirstLaunchAndNeverAgain) {
    const fs::path data = freshDir("lanechase-policy-e2e");
    const std::string args = "--headless --frames 3 --data-dir " + data.string() +
                             " --watch PolicyNotice/Announcement:active --watch pref:Policy";
    std::vector<bool> shown;
    // The arguments are the same each time, so only the saved data can make a later launch differ
    // from the first.
    for (int launch = 0; launch < 3; ++launch) {
        const Output out = runGame(args);
        ASSERT_EQ(out.status, 0) << out.text;
        ASSERT_FALSE(out.samples.empty()) << out.text;
        // The last sample is read, after the game has had its frames to settle.
        shown.push_back(out.samples.back()["PolicyNotice/Announcement:active"].get<bool>());
        // The preference is already 1 by the end of the launch that shows the notice, so storing
        // it does not hide the notice at once.
        EXPECT_EQ(out.samples.back()["pref:Policy"], 1) << out.text;
    }
    fs::remove_all(data);
    EXPECT_EQ(shown, (std::vector<bool>{true, false, false}));
}

TEST(UtilitiesEndToEndTest, ReturnTwiceWritesTwoNumberedScreenshotsAndTheCountSurvivesARestart) {
    // Pictures need a real renderer, so a tiny context is tried first and its failure skips the
    // test. The probe is destroyed at the end of the try block, before the game starts.
    try {
        engine::GlContext probe(
            engine::GlContextOptions{.title = "probe", .size = {16, 16}, .offscreen = true});
    } catch (const engine::GlContextError& e) {
        GTEST_SKIP() << "no offscreen OpenGL 3.3 context here: " << e.what();
    }
    const fs::path dir = freshDir("lanechase-shots-e2e");
    const fs::path data = dir / "data";
    const fs::path twice = dir / "twice.replay";
    // The temporary stream closes at the end of the statement, so the replay is complete on disk
    // before the game reads it.
    std::ofstream(twice) << "2 key return\n5 key return\n";
    const fs::path once = dir / "once.replay";
    std::ofstream(once) << "2 key return\n";
    const fs::path cwd = fs::current_path();
    const auto inWorkingDir = [&] {
        return fs::exists(cwd / "brisvale0.png") || fs::exists(cwd / "brisvale1.png");
    };
    // Pictures may already lie in the working directory, so the test compares before and after and
    // does not demand that there be none.
    const bool strayBefore = inWorkingDir();

    // A small screen keeps the five-times pictures small.
    const std::string common = "--offscreen --size 108x192 --frames 8 --data-dir " + data.string();
    Output out = runGame(common + " --replay " + twice.string() + " --watch pref:Screen");
    ASSERT_EQ(out.status, 0) << out.text;
    EXPECT_EQ(out.samples.back()["pref:Screen"], 2);
    out = runGame(common + " --replay " + once.string() + " --watch pref:Screen");
    ASSERT_EQ(out.status, 0) << out.text;
    // The second process starts from the stored 2 and adds its one picture.
    EXPECT_EQ(out.samples.back()["pref:Screen"], 3);

    for (int n = 0; n < 3; ++n) {
        const fs::path shot = data / ("brisvale" + std::to_string(n) + ".png");
        int w = 0, h = 0, channels = 0;
        ASSERT_TRUE(stbi_info(shot.c_str(), &w, &h, &channels)) << shot;
        // Five times the screen size given above: 540 by 960.
        EXPECT_EQ(w, 5 * 108) << shot;
        EXPECT_EQ(h, 5 * 192) << shot;
    }
    // Three presses use the numbers 0 to 2, so the stored count of 3 is the next free number.
    EXPECT_FALSE(fs::exists(data / "brisvale3.png"));
    EXPECT_EQ(inWorkingDir(), strayBefore);
    fs::remove_all(dir);
}

} // namespace
