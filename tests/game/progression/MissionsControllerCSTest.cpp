/*
 * Checks the three mission slots, the rotation that refills them and the counters behind them,
 * with the controller running inside a whole scene. A slot holds an index into the mission list;
 * when its mission is completed, it takes the next index of the rotation, which wraps at the end
 * of the list. Slots and rotation live in the settings store, the per-type counters only in the
 * scene. Lists and stored values must be put in before launch(), because they are read while the
 * scene is created.
 */
#include "game/progression/MissionsControllerCS.h"
#include "tests/game/progression/ProgressionScene.h"

#include <gtest/gtest.h>

namespace {

using lanechase::MissionsControllerCS;
using Type = MissionsControllerCS::MissionTypes;
using progressiontest::Goal;

constexpr int kJump = static_cast<int>(Type::Jump);

struct MissionsTest : ::testing::Test, progressiontest::ProgressionScene {
    std::vector<int> slots() { return missions().activeMissions(); }
    // Reports the jumps one at a time, so a mission can complete and be replaced in the middle of
    // the series.
    void jump(int times) {
        for (int i = 0; i < times; ++i) missions().incrementMissionCount(Type::Jump);
    }
};

// Four missions of four types: completing one leaves the counters of the others alone, and the
// fourth starts outside the three slots, as the first replacement.
const std::vector<Goal> kFour{{"Jump 5 times", 5, "Jump"},
                              {"Collect 3 coins", 3, "Currency"},
                              {"Duck twice", 2, "Duck"},
                              {"Run", 4, "Distance"}};

TEST_F(MissionsTest, AFreshInstallFillsTheSlotsInOrderAndStoresTheRotation) {
    setMissions(kFour);
    launch();
    EXPECT_EQ(slots(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(missions().nextMission(), 3);
    EXPECT_EQ(stored("NextMissionIndex"), 3);
    EXPECT_EQ(stored("ActiveMission_0"), 0);
    EXPECT_EQ(stored("ActiveMission_1"), 1);
    EXPECT_EQ(stored("ActiveMission_2"), 2);
    ASSERT_EQ(missions().missionList().size(), 4u);
    EXPECT_EQ(missions().missionList()[3].missionDescription, "Run");
    EXPECT_EQ(missions().missionList()[3].missionCount, 4);
    EXPECT_EQ(missions().missionList()[3].missionType, Type::Distance);
}

TEST_F(MissionsTest, TheMenusShowEverySlotWithItsTypesCount) {
    setMissions(kFour);
    launch();
    jump(4);
    missions().incrementMissionCount(Type::Currency, 2);
    const std::string expected =
        "1. Jump 5 times\n (4/5)\n\n2. Collect 3 coins\n (2/3)\n\n3. Duck twice\n (0/2)\n\n";
    EXPECT_EQ(missions().menuDescription(), expected);
    EXPECT_EQ(text("MenuGroup/PauseMenu/Text_MissionDescription"), expected);
    EXPECT_EQ(text("MenuGroup/MissionsMenu/Text_MissionDescription"), expected);
}

TEST_F(MissionsTest, ACompletedMissionIsAnnouncedAndReplacedByTheNextOne) {
    setMissions(kFour);
    launch();
    // The fifth jump completes slot 0, which takes index 3; the rotation moves from 3 to 4 and
    // wraps to 0 in a list of four. The replacement counts distance, so nothing resets the Jump
    // counter.
    jump(5);
    EXPECT_EQ(slots(), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(stored("ActiveMission_0"), 3);
    EXPECT_EQ(stored("NextMissionIndex"), 0) << "the rotation wraps after the last mission";
    EXPECT_EQ(missions().missionsProgress[kJump], 5) << "the completed type keeps its count";
    EXPECT_EQ(text("HUDMainGroup/HUDGroup/MissionNotifier/Text_MissionDescription"), "DONE!\nJump 5 times");
    EXPECT_GE(missions().runningRoutines(), 1) << "the notice belongs to the missions controller";
    EXPECT_EQ(missions().menuDescription().rfind("1. Run\n (0/4)\n\n", 0), 0u);
}

TEST_F(MissionsTest, TheRotationHandsOutEveryMissionInTurnAndWraps) {
    setMissions(
        {{"A", 1, "Jump"}, {"B", 1000, "Duck"}, {"C", 1000, "Duck"}, {"D", 1, "Jump"}, {"E", 1, "Jump"}});
    launch();
    // Slot 0 starts with A and the rotation at 3. The first three jumps complete A, D and E,
    // handing out 3, 4 and 0; each replacement is again a Jump mission, so the counter restarts
    // and one jump is enough each time. The fourth completes A again and hands out 1, a Duck
    // mission, which further jumps cannot move. B then stands in slots 0 and 1 together.
    std::vector<int> slot0;
    for (int i = 0; i < 6; ++i) {
        jump(1);
        slot0.push_back(slots()[0]);
    }
    // Each completion hands out the next index, whether or not it already stands in a slot.
    EXPECT_EQ(slot0, (std::vector<int>{3, 4, 0, 1, 1, 1}));
    EXPECT_EQ(slots(), (std::vector<int>{1, 1, 2}));
}

TEST_F(MissionsTest, AListOfThreeStartsTheRotationOverAtOnce) {
    setMissions({{"A", 1000, "Jump"}, {"B", 1, "Duck"}, {"C", 1000, "Score"}});
    launch();
    EXPECT_EQ(missions().nextMission(), 0);
    // The three slots used up indices 0 to 2, so the rotation is back at 0. Completing B puts A
    // into slot 1 although slot 0 still holds it, and the rotation moves on to 1.
    missions().incrementMissionCount(Type::Duck);
    EXPECT_EQ(slots(), (std::vector<int>{0, 0, 2}));
    EXPECT_EQ(missions().nextMission(), 1);
}

TEST_F(MissionsTest, AListOfOneCompletesOnlyTheFirstSlotInAPass) {
    setMissions({{"Only", 3, "Jump"}});
    launch();
    EXPECT_EQ(slots(), (std::vector<int>{0, 0, 0}));
    // Slot 0 reaches 3 of 3 first. Its replacement is of the same type and resets the counter to
    // 0, so slots 1 and 2 are compared with 0 in the same pass and stay open.
    jump(3);
    EXPECT_EQ(missions().missionsProgress[kJump], 0) << "the new mission is of the same type";
    EXPECT_EQ(slots(), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(missions().menuDescription(), "1. Only\n (0/3)\n\n2. Only\n (0/3)\n\n3. Only\n (0/3)\n\n");
}

struct SharedCase {
    const char* name;
    std::string replacementType;
    int secondAfterFive; // the second Jump mission's count after the first completes
};

class SharedCounterTest : public MissionsTest, public ::testing::WithParamInterface<SharedCase> {};

// The first five jumps complete slot 0 in both cases. A Score replacement leaves the Jump counter
// at 5, so five more make 10 and complete slot 1. A Jump replacement resets it to 0, so five more
// only make 5 of 10, and slot 1 keeps mission 1.
TEST_P(SharedCounterTest, TwoMissionsOfOneTypeShareTheirCounter) {
    setMissions({{"Jump 5", 5, "Jump"},
                 {"Jump 10", 10, "Jump"},
                 {"Duck", 1000, "Duck"},
                 {"Replacement", 1000, GetParam().replacementType}});
    launch();
    jump(5);
    EXPECT_EQ(slots(), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(missions().missionsProgress[kJump], GetParam().secondAfterFive);
    jump(5);
    EXPECT_EQ(slots()[1] == 1, GetParam().secondAfterFive == 0)
        << "the second completes only with 10 counted";
}

INSTANTIATE_TEST_SUITE_P(Replacement, SharedCounterTest,
                         ::testing::Values(SharedCase{"OtherType", "Score", 5},
                                           SharedCase{"SameType", "Jump", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MissionsTest, AMissionOfCountZeroCompletesAtTheFirstReportOfAnyType) {
    setMissions({{"Free", 0, "Duck"}, {"B", 1000, "Jump"}, {"C", 1000, "Jump"}, {"D", 1000, "Jump"}});
    launch();
    EXPECT_EQ(slots()[0], 0) << "not at creation";
    // The report adds nothing and is of another type, yet the check covers the Duck slot too and
    // finds 0 of 0.
    missions().incrementMissionCount(Type::Score, 0);
    EXPECT_EQ(slots()[0], 3);
}

TEST_F(MissionsTest, AReportOfNothingStillRebuildsTheText) {
    setMissions(kFour);
    launch();
    jump(2);
    // Writing the counter directly leaves the text at 2 of 5. The next report changes no count, so
    // a 4 in the text can come only from rebuilding it.
    missions().missionsProgress[kJump] = 4; // as a report would leave it, without the rebuild
    missions().incrementMissionCount(Type::Score, 0);
    EXPECT_NE(missions().menuDescription().find("(4/5)"), std::string::npos);
}

TEST_F(MissionsTest, SlotsAndRotationOutliveTheSceneButTheCountsDoNot) {
    setMissions(kFour);
    launch();
    jump(5);
    missions().incrementMissionCount(Type::Currency, 2);
    // The new scene starts with zeroed counters, so a partly done mission begins again, while the
    // slots and the rotation are read back from the store.
    launch();
    EXPECT_EQ(slots(), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(missions().nextMission(), 0);
    EXPECT_EQ(missions().missionsProgress, (std::array<int, 7>{}));
}

struct StoredCase {
    const char* name;
    int nextMissionIndex;
    std::array<int, 3> storedSlots;
    std::vector<int> slots;
    int next;
};

// The rotation index is mended before the slots, since broken slots draw from it. In the case
// "Both", 40 is past a list of four and becomes 0; slot 12 then takes 0, slot 3 is valid and
// stays, and slot -1 takes 1, which leaves the rotation at 2. A negative index becomes 0 as well.
class StoredBeyondTheListTest : public MissionsTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredBeyondTheListTest, IndicesPastTheEndOfAShorterListAreMended) {
    const StoredCase& c = GetParam();
    e.store().setInt("NextMissionIndex", c.nextMissionIndex);
    for (int n = 0; n < 3; ++n) e.store().setInt("ActiveMission_" + std::to_string(n), c.storedSlots[n]);
    setMissions(kFour);
    launch();
    EXPECT_EQ(slots(), c.slots);
    EXPECT_EQ(missions().nextMission(), c.next);
    for (int n = 0; n < 3; ++n) EXPECT_EQ(stored("ActiveMission_" + std::to_string(n)), c.slots[n]);
    // Drives the mended slots through further completions, the distance in one large report, to
    // show that the indices can be used and the slot count stays at three.
    jump(1000);
    missions().incrementMissionCount(Type::Distance, 1000);
    EXPECT_EQ(slots().size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Cases, StoredBeyondTheListTest,
                         ::testing::Values(StoredCase{"SlotPastTheEnd", 2, {1, 9, 0}, {1, 2, 0}, 3},
                                           StoredCase{"IndexPastTheEnd", 7, {0, 1, 2}, {0, 1, 2}, 0},
                                           StoredCase{"Both", 40, {12, 3, -1}, {0, 3, 1}, 2},
                                           StoredCase{"NegativeIndex", -5, {3, 2, 1}, {3, 2, 1}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MissionsTest, ABrokenEntryIsReportedOnceAndTheRestKept) {
    e.texts().put("MissionsList", "Jump 5 times\n5\nJump\nBroken\nfive\nJump\nDuck twice\n2\nDuck\n"
                                  "Run\n4\nDistance\nSkip\n1\njump\nCoins\n3\nCurrency");
    launch();
    ASSERT_EQ(missions().missionList().size(), 4u);
    EXPECT_EQ(missions().missionList()[1].missionDescription, "Duck twice");
    EXPECT_EQ(missions().missionList()[3].missionDescription, "Coins");
    EXPECT_EQ(logCount("EXCEPTION"), 2);
    EXPECT_EQ(logCount("\"MissionsList\", line 5"), 1);
    EXPECT_EQ(logCount("\"MissionsList\", line 15"), 1);
    EXPECT_TRUE(missions().enabled());
}

TEST_F(MissionsTest, CarriageReturnsBeforeLineFeedsAreTolerated) {
    // The last line has no carriage return, because one is dropped only in front of a line feed.
    e.texts().put("MissionsList",
                  "Jump 5 times\r\n5\r\nJump\r\nDuck twice\r\n2\r\nDuck\r\nRun\r\n4\r\nDistance");
    launch();
    ASSERT_EQ(missions().missionList().size(), 3u);
    EXPECT_EQ(missions().missionList()[0].missionDescription, "Jump 5 times");
    EXPECT_EQ(logCount("EXCEPTION"), 0);
}

class EmptyListTest : public MissionsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(EmptyListTest, WithoutMissionsTheControllerIsDisabledAndItsOperationsDoNothing) {
    // True gives a resource without text, false a folder that does not exist, so the resource is
    // not found. Both must end in the same disabled state.
    if (GetParam())
        e.texts().put("MissionsList", "");
    else
        e.texts().setFolder(std::filesystem::temp_directory_path() / "lanechase-no-such-folder");
    launch();
    EXPECT_EQ(logCount("No missions found in file"), 1);
    EXPECT_FALSE(missions().enabled());
    EXPECT_FALSE(e.store().hasKey("ActiveMission_0")) << "the slots are not read";
    // These direct calls reach the controller although it is disabled. With an empty list there is
    // no valid index, so none of them may count, fill a slot or write text.
    missions().incrementMissionCount(Type::Jump);
    missions().incrementMissionCount(Type::Score, 50);
    missions().checkCompletion();
    missions().markMissionComplete(0);
    missions().updateMenuDescriptions();
    EXPECT_EQ(missions().missionsProgress, (std::array<int, 7>{}));
    EXPECT_TRUE(missions().menuDescription().empty());
    EXPECT_TRUE(text("MenuGroup/PauseMenu/Text_MissionDescription").empty());
}

INSTANTIATE_TEST_SUITE_P(Source, EmptyListTest, ::testing::Values(true, false), [](const auto& info) {
    return info.param ? std::string("EmptyText") : "NoResource";
});

} // namespace
