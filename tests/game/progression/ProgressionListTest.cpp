/*
 * Checks the parser that turns list text into entries of description, count and type, each on its
 * own line. It needs no scene: the text and the permitted type names go in, and the kept entries
 * come back beside a list of faults. After a broken entry the parser looks for the next sound one,
 * so a single mistake costs one report and not the rest of the list.
 */
#include "game/progression/ProgressionList.h"
#include "game/progression/MissionsControllerCS.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using lanechase::parseProgressionList;

// A view of the enum's own name table, not a copy; a parsed entry's type is the value belonging to
// the name found here.
const auto kTypes = std::span<const engine::EnumEntry>(
    engine::EnumNames<lanechase::MissionsControllerCS::MissionTypes>::entries);

struct ListCase {
    const char* name;
    std::string text;
    std::vector<std::string> descriptions; // of the entries kept
    // Counted from 1, one number for each broken stretch.
    std::vector<int> faultLines;
};

class ProgressionListTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(ProgressionListTest, KeepsTheSoundEntriesAndReportsEachBrokenStretchOnce) {
    const ListCase& c = GetParam();
    const lanechase::ProgressionList list = parseProgressionList(c.text, kTypes);
    std::vector<std::string> descriptions;
    for (const auto& entry : list.entries) descriptions.push_back(entry.description);
    std::vector<int> lines;
    for (const auto& f : list.faults) {
        lines.push_back(f.line);
        EXPECT_FALSE(f.reason.empty());
    }
    EXPECT_EQ(descriptions, c.descriptions);
    EXPECT_EQ(lines, c.faultLines);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ProgressionListTest,
    ::testing::Values(
        ListCase{"Empty", "", {}, {}}, ListCase{"Two", "A\n1\nJump\nB\n2\nDuck", {"A", "B"}, {}},
        ListCase{"DescriptionsVerbatim", "  spaced out \t\n1\nJump\n\n2\nDuck", {"  spaced out \t", ""}, {}},
        ListCase{"CarriageReturns", "A\r\n1\r\nJump\r\nB\r\n2\r\nDuck", {"A", "B"}, {}},
        ListCase{"LineFeedAfterTheLastLine", "A\n1\nJump\n", {"A"}, {4}},
        ListCase{"TwoLinesShort", "A\n1\nJump\nB\n2", {"A"}, {4}},
        ListCase{"CountNotANumber", "A\nten\nJump\nB\n2\nDuck", {"B"}, {2}},
        ListCase{"CountWithASpace", "A\n 1\nJump\nB\n2\nDuck", {"B"}, {2}},
        ListCase{"CountTooLarge", "A\n99999999999\nJump\nB\n2\nDuck", {"B"}, {2}},
        ListCase{"TypeInTheWrongCase", "A\n1\njump\nB\n2\nDuck\nC\n3\nScore", {"B", "C"}, {3}},
        ListCase{"TypeWithACarriageReturnAtTheEnd", "A\n1\nJump\r", {}, {3}},
        ListCase{
            "MissingLineInTheMiddle", "A\n1\nJump\nB\nDuck\nC\n3\nScore\nD\n4\nDuck", {"A", "C", "D"}, {5}},
        ListCase{"TwoBrokenStretches", "A\nx\nJump\nB\n2\nDuck\nC\n3\nRun\nD\n4\nDuck", {"B", "D"}, {2, 9}}),
    [](const auto& info) { return std::string(info.param.name); });

// The parser checks that a count is a number that fits, not that it makes sense as a goal: -3, 0
// and the largest 32-bit int are kept.
TEST(ProgressionListFieldsTest, CountsAndTypesAreReadAsWritten) {
    const auto list = parseProgressionList("A\n-3\nStartGame\nB\n0\nScore\nC\n2147483647\nCurrency", kTypes);
    ASSERT_EQ(list.entries.size(), 3u);
    EXPECT_EQ(list.entries[0].count, -3);
    EXPECT_EQ(list.entries[0].type, 6);
    EXPECT_EQ(list.entries[1].count, 0);
    EXPECT_EQ(list.entries[1].type, 0);
    EXPECT_EQ(list.entries[2].count, 2147483647);
    EXPECT_EQ(list.entries[2].type, 5);
}

TEST(ProgressionListFieldsTest, AFaultShowsTheOffendingLineShortened) {
    const std::string longLine(200, 'x');
    const auto list = parseProgressionList("A\n" + longLine + "\nJump", kTypes);
    // The line of 200 characters must show up by its beginning, yet the whole reason stays under
    // 120, so it cannot be quoted in full.
    ASSERT_EQ(list.faults.size(), 1u);
    EXPECT_NE(list.faults[0].reason.find("\"xxxx"), std::string::npos);
    EXPECT_LT(list.faults[0].reason.size(), 120u);
}

} // namespace
