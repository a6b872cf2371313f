/*
 * Checks how achievement counts are kept, stored and completed, with the controller running inside
 * a whole scene. A test puts in its list and any stored values, calls launch() to build the scene,
 * then reports progress and compares the live list, the per-type counters and the settings store.
 * List and stored values must be in place before launch(), because the controller takes them in
 * while the scene is created. Achievements of one type share one counter, and several cases turn
 * on that.
 */
#include "game/progression/GlobalAchievementControllerCS.h"
#include "tests/game/progression/ProgressionScene.h"

#include <gtest/gtest.h>

namespace {

using lanechase::GlobalAchievementControllerCS;
using Type = GlobalAchievementControllerCS::GlobalAchievementTypes;
using progressiontest::Goal;

constexpr int kJump = static_cast<int>(Type::Jump);
constexpr int kScore = static_cast<int>(Type::Score);

struct AchievementsTest : ::testing::Test, progressiontest::ProgressionScene {
    void jump(int times) {
        for (int i = 0; i < times; ++i) achievements().incrementAchievementCount(Type::Jump);
    }
    bool complete(std::size_t i) { return achievements().achievementList().at(i).achievementComplete; }
};

const std::vector<Goal> kJumps{
    {"Jump 10 times", 10, "Jump"}, {"Jump 50 times", 50, "Jump"}, {"Score 100", 100, "Score"}};

TEST_F(AchievementsTest, AFirstLaunchStoresZeroForEveryAchievementAndListsThemUnfinished) {
    setAchievements(kJumps);
    launch();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(stored("GlobalAchievement_" + std::to_string(i)), 0);
    const std::string expected =
        "1. Jump 10 times (0/10) \n2. Jump 50 times (0/50) \n3. Score 100 (0/100) \n";
    EXPECT_EQ(achievements().menuDescription(), expected);
    EXPECT_EQ(text("MenuGroup/AchievementsMenu/Text_Achievements"), expected);
    ASSERT_EQ(achievements().achievementList().size(), 3u);
    EXPECT_EQ(achievements().achievementList()[2].achievementType, Type::Score);
    EXPECT_EQ(achievements().achievementList()[2].achievementCount, 100);
}

TEST_F(AchievementsTest, ACompletedAchievementKeepsItsValueWhileTheOthersGoOn) {
    setAchievements(kJumps);
    launch();
    jump(9);
    EXPECT_FALSE(complete(0));
    EXPECT_EQ(stored("GlobalAchievement_0"), 9);
    jump(1);
    EXPECT_TRUE(complete(0));
    EXPECT_EQ(stored("GlobalAchievement_0"), 10) << "stored on the report that completes it";
    // Nine, one and two jumps bring the shared counter to 12. Achievement 0 stopped at its goal of
    // 10 and is no longer written, while achievement 1 (12 of 50) still follows the counter.
    jump(2);
    EXPECT_EQ(stored("GlobalAchievement_0"), 10);
    EXPECT_EQ(stored("GlobalAchievement_1"), 12);
    EXPECT_EQ(stored("GlobalAchievement_2"), 0) << "other types are not touched";
    EXPECT_EQ(achievements().menuDescription().rfind("1. Jump 10 times (0/10) \n", 0), 0u)
        << "the text is built only when the scene is created";
}

TEST_F(AchievementsTest, ProgressAndCompletionCarryOverToTheNextScene) {
    setAchievements(kJumps);
    launch();
    jump(12);
    achievements().incrementAchievementCount(Type::Score, 40);
    // This launch replaces the scene, so the counters come from the store: the Jump one is 12 from
    // achievement 1, not the 10 at which achievement 0 stopped.
    launch();
    EXPECT_TRUE(complete(0));
    EXPECT_FALSE(complete(1));
    EXPECT_EQ(achievements().achievementsProgress[kJump], 12);
    EXPECT_EQ(achievements().achievementsProgress[kScore], 40);
    EXPECT_EQ(achievements().menuDescription(),
              "1. Jump 10 times (Done) \n2. Jump 50 times (12/50) \n3. Score 100 (40/100) \n");
    jump(1);
    EXPECT_EQ(stored("GlobalAchievement_1"), 13);
}

TEST_F(AchievementsTest, TheLastAchievementOfATypeInTheListSetsItsCounterAtLoad) {
    setAchievements({{"Jump 50", 50, "Jump"}, {"Jump 10", 10, "Jump"}});
    // Loading goes through the list in order and each entry overwrites its type's counter: 30,
    // then 10. The jump below makes it 11, which replaces the stored 30 of the unfinished first
    // entry.
    e.store().setInt("GlobalAchievement_0", 30);
    e.store().setInt("GlobalAchievement_1", 10);
    launch();
    EXPECT_EQ(achievements().achievementsProgress[kJump], 10);
    EXPECT_TRUE(complete(1));
    jump(1);
    EXPECT_EQ(stored("GlobalAchievement_0"), 11) << "the larger one continues from the smaller one's value";
}

TEST_F(AchievementsTest, AnAppendedAchievementResetsItsTypesCounter) {
    // A value is stored for entry 0 but not for the new entry 1, which starts at 0 and, being the
    // last Jump entry, sets the counter to 0. One jump then writes 1 over the stored 7.
    e.store().setInt("GlobalAchievement_0", 7);
    setAchievements({{"Jump 10", 10, "Jump"}, {"New jumps", 20, "Jump"}});
    launch();
    EXPECT_EQ(stored("GlobalAchievement_1"), 0);
    EXPECT_EQ(achievements().achievementsProgress[kJump], 0);
    jump(1);
    EXPECT_EQ(stored("GlobalAchievement_0"), 1);
}

TEST_F(AchievementsTest, AReportOfNothingStillStoresEveryUnfinishedAchievementOfItsType) {
    setAchievements({{"Score 10", 10, "Score"}, {"Score 20", 20, "Score"}, {"Jump", 5, "Jump"}});
    e.store().setInt("GlobalAchievement_0", 3);
    e.store().setInt("GlobalAchievement_1", 8);
    e.store().setInt("GlobalAchievement_2", 2);
    launch();
    // Score was loaded as 8 from its last entry. Adding 0 leaves it there, yet the report still
    // writes the counter to both Score entries, which lifts entry 0 from 3 to 8.
    achievements().incrementAchievementCount(Type::Score, 0);
    EXPECT_EQ(stored("GlobalAchievement_0"), 8);
    EXPECT_EQ(stored("GlobalAchievement_1"), 8);
    EXPECT_EQ(stored("GlobalAchievement_2"), 2);
}

TEST_F(AchievementsTest, AnAchievementOfCountZeroCompletesAtTheFirstReportNotAtCreation) {
    setAchievements({{"Free", 0, "Duck"}});
    launch();
    EXPECT_FALSE(complete(0));
    EXPECT_EQ(achievements().menuDescription(), "1. Free (0/0) \n");
    achievements().incrementAchievementCount(Type::Duck, 0);
    EXPECT_TRUE(complete(0));
}

TEST_F(AchievementsTest, ABrokenEntryIsReportedOnceAndTheRestKept) {
    e.texts().put("GlobalAchievementsList",
                  "Jump 10 times\n10\nJump\nJump 50 times\n50\nHop\nScore\n100\nScore\n");
    launch();
    ASSERT_EQ(achievements().achievementList().size(), 2u);
    EXPECT_EQ(achievements().achievementList()[1].achievementDescription, "Score");
    EXPECT_EQ(logCount("\"GlobalAchievementsList\", line 6"), 1);
    EXPECT_EQ(logCount("\"GlobalAchievementsList\", line 10"), 1) << "the line feed after the last line";
    EXPECT_EQ(logCount("EXCEPTION"), 2);
}

TEST_F(AchievementsTest, WithoutAchievementsTheControllerIsDisabledAndItsOperationsDoNothing) {
    e.texts().put("GlobalAchievementsList", "");
    launch();
    EXPECT_EQ(logCount("No achievements found in file"), 1);
    EXPECT_FALSE(achievements().enabled());
    // Being disabled does not stop direct calls, so each operation has to return by itself without
    // counting or storing.
    achievements().incrementAchievementCount(Type::Jump);
    achievements().incrementAchievementCount(Type::Score, 10);
    achievements().checkCompletion(Type::Jump);
    achievements().updateMenuDescription();
    EXPECT_EQ(achievements().achievementsProgress, (std::array<int, 7>{}));
    EXPECT_FALSE(e.store().hasKey("GlobalAchievement_0"));
    EXPECT_TRUE(text("MenuGroup/AchievementsMenu/Text_Achievements").empty());
}

} // namespace
