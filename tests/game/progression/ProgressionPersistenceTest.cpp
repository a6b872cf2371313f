// Missions and achievements as the game keeps them between launches: the binary run twice on
// one data folder.
#include "tests/support/GameProcess.h"
#include <array>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Output = testsupport::GameOutput;
using testsupport::runGame;

TEST(ProgressionPersistenceTest, AMissionDoneInOneLaunchIsReplacedInTheNextAndAchievementCountsCarryOver) {
    // The process id keeps test processes running at the same time out of each other's data.
    const fs::path data = fs::temp_directory_path() / ("lanechase-progression-" + std::to_string(::getpid()));
    // A folder left behind under the same id would make the first launch find stored missions
    // instead of a fresh install.
    fs::remove_all(data);

    // First launch: a fresh install whose first mission is to start a run; the run starts at once.
    const Output first = runGame("--headless --launch --seed 7 --frames 60 --data-dir " + data.string() +
                                 " --watch pref:ActiveMission_0 --watch pref:NextMissionIndex"
                                 " --watch pref:GlobalAchievement_0 --watch-every 59");
    // Second launch on the same data: nothing started, only the scene built.
    const Output second = runGame("--headless --frames 1 --data-dir " + data.string() +
                                  " --watch Player:MissionsControllerCS.iActiveMissions"
                                  " --watch Player:MissionsControllerCS.missionsProgress"
                                  " --watch Player:GlobalAchievementControllerCS.achievementsProgress[6]"
                                  " --watch Player:GlobalAchievementControllerCS.achievements[0]");
    // Removed before the checks, because a failing ASSERT leaves the test at once and would keep
    // the folder on disk.
    fs::remove_all(data);

    ASSERT_EQ(first.status, 0) << first.text;
    // Sixty frames sampled every 59 give two samples: one before the start is counted and one
    // after it.
    ASSERT_EQ(first.samples.size(), 2u) << first.text;
    EXPECT_EQ(first.samples[0]["pref:ActiveMission_0"], 0);
    EXPECT_EQ(first.samples[0]["pref:NextMissionIndex"], 3);
    EXPECT_EQ(first.samples[1]["pref:ActiveMission_0"], 3) << "the started run completed mission 0";
    EXPECT_EQ(first.samples[1]["pref:NextMissionIndex"], 4);
    // Kept as a number so that the second launch can be compared with exactly what the first one
    // stored.
    const int startsStored = first.samples[1]["pref:GlobalAchievement_0"].get<int>();
    EXPECT_GE(startsStored, 1) << "the started run counts towards \"Start 10 runs\"";

    ASSERT_EQ(second.status, 0) << second.text;
    ASSERT_EQ(second.samples.size(), 1u) << second.text;
    const nlohmann::json& s = second.samples[0];
    // Slot 0 holds 3 because the first launch completed mission 0. The slots come from the store,
    // while the counters below start at zero.
    EXPECT_EQ(s["Player:MissionsControllerCS.iActiveMissions"], nlohmann::json::array({3, 1, 2}));
    EXPECT_EQ(s["Player:MissionsControllerCS.missionsProgress"], nlohmann::json::array({0, 0, 0, 0, 0, 0, 0}))
        << "mission counts start again with every launch";
    // Counter 6 belongs to StartGame. The second launch starts no run, so it must equal the stored
    // count without any addition.
    EXPECT_EQ(s["Player:GlobalAchievementControllerCS.achievementsProgress[6]"], startsStored);
    const nlohmann::json& startRuns = s["Player:GlobalAchievementControllerCS.achievements[0]"];
    EXPECT_EQ(startRuns["achievementType"], "StartGame");
    EXPECT_EQ(startRuns["achievementComplete"], false);
}

} // namespace
