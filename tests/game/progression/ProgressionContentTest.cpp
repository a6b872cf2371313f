// The lists that ship with the game, read as the controllers read them.
#include "game/progression/GlobalAchievementControllerCS.h"
#include "game/progression/MissionsControllerCS.h"
#include "game/progression/ProgressionList.h"
#include "tests/game/progression/ProgressionScene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace {

// Reads a list from the source tree byte for byte. Binary mode matters on platforms whose text
// mode would turn carriage return and line feed into a line feed, hiding what the test looks for.
// A file that cannot be opened gives an empty string.
std::string shipped(const char* name) {
    std::ifstream in(std::filesystem::path(LANECHASE_SOURCE_DIR) / "content" / "text" /
                         (std::string(name) + ".txt"),
                     std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct ContentCase {
    const char* resource;
    std::size_t atLeast;
};

class ShippedListTest : public ::testing::TestWithParam<ContentCase> {};

TEST_P(ShippedListTest, ReadsWithoutAFaultAndCoversEveryType) {
    const std::string text = shipped(GetParam().resource);
    // Has to stop the test here, because back() on an empty string is undefined.
    ASSERT_FALSE(text.empty());
    EXPECT_NE(text.back(), '\n') << "no line feed after the last line";
    EXPECT_EQ(text.find('\r'), std::string::npos);
    // Both lists are read with the mission type names, the achievements list included, so this
    // holds as long as the two controllers use the same names.
    const auto list = lanechase::parseProgressionList(
        text, engine::EnumNames<lanechase::MissionsControllerCS::MissionTypes>::entries);
    // The message is built only when the check fails, so front() is not called on an empty fault
    // list.
    EXPECT_TRUE(list.faults.empty()) << list.faults.front().line << ": " << list.faults.front().reason;
    EXPECT_GE(list.entries.size(), GetParam().atLeast);
    std::set<int> types;
    for (const auto& entry : list.entries) {
        types.insert(entry.type);
        EXPECT_FALSE(entry.description.empty());
        // The parser accepts zero and negative counts, but such a goal would be met by the first
        // report.
        EXPECT_GT(entry.count, 0);
    }
    EXPECT_EQ(types.size(), 7u);
}

INSTANTIATE_TEST_SUITE_P(Lists, ShippedListTest,
                         ::testing::Values(ContentCase{"MissionsList", 12},
                                           ContentCase{"GlobalAchievementsList", 10}),
                         [](const auto& info) { return std::string(info.param.resource); });

// The game's first launch: its first mission is to start a run, so launching completes it.
TEST(ShippedMissionsTest, AFirstLaunchHandsOutTheFirstThreeAndTheFirstRunCompletesTheFirst) {
    progressiontest::ProgressionScene s;
    s.launch();
    auto& missions = s.missions();
    ASSERT_EQ(missions.activeMissions(), (std::vector<int>{0, 1, 2}));
    // No list is put in for this scene, so the shipped ones apply. One start completes mission 0,
    // and slot 0 takes index 3, the first one not yet handed out.
    missions.incrementMissionCount(lanechase::MissionsControllerCS::MissionTypes::StartGame);
    EXPECT_EQ(missions.activeMissions(), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(s.stored("ActiveMission_0"), 3);
    EXPECT_GE(s.achievements().achievementList().size(), 10u);
}

} // namespace
