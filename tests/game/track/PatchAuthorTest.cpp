/*
 * Runs the patch author on template files in a temporary folder and checks the returned status,
 * the message and what is left on disk. The input is either a copy of a content template or JSON
 * built by the test, handed to authorFile in Check or Write mode. The file is then read back,
 * because a call that reports Stale, Error or NotAPatch must leave its text untouched.
 */
#include "tools/author/PatchAuthor.h"
#include "tools/author/JsonLayout.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

namespace fs = std::filesystem;
using lanechase::author::Mode;
using lanechase::author::PatchAuthor;
using Status = lanechase::author::TemplateResult::Status;
using ojson = nlohmann::ordered_json;

namespace {

const fs::path kContent = fs::path(LANECHASE_SOURCE_DIR) / "content";

// A file that can't be opened gives an empty string, not an error; ojson::parse then throws on it.
std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const fs::path& p, const std::string& text) {
    // The unnamed stream replaces old content and closes at the end of the statement, so the text
    // is on disk before the next authorFile call reads it.
    std::ofstream(p) << text;
}

class PatchAuthorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the path, so different tests running at the same time don't
        // share a folder.
        dir = fs::temp_directory_path() /
              ("lanechase-author-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Leftovers of a run that ended before TearDown must go first: copy_file throws if its
        // target exists, and authorFolder would count them.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // A copy of a content template in the temporary folder.
    fs::path copyTemplate(const std::string& name) {
        const fs::path to = dir / (name + ".json");
        fs::copy_file(kContent / "templates" / (name + ".json"), to);
        return to;
    }

    fs::path dir;
};

// Returns a reference into doc, so assigning through it edits the document. The lookup uses the
// mutable operator[], which adds a missing key as null.
ojson& checkpoint(ojson& doc, const std::string& name) {
    for (ojson& group : doc["object"]["children"])
        if (group["name"] == "CheckPoints")
            for (ojson& cp : group["children"])
                if (cp["name"] == name) return cp;
    throw std::runtime_error("no checkpoint " + name);
}

} // namespace

TEST_F(PatchAuthorTest, CheckCatchesATemplateWhoseCheckpointMoved) {
    const fs::path file = copyTemplate("PatchBendLeft");
    PatchAuthor author(kContent);
    // This first check shows that the copy starts out current, so the Stale result below comes
    // from the edit alone.
    EXPECT_EQ(author.authorFile(file, Mode::Check).status, Status::UpToDate)
        << "the committed template is current";

    ojson doc = ojson::parse(readFile(file));
    checkpoint(doc, "CP_05")["position"][2] = 120;
    const std::string edited = lanechase::author::layoutJson(doc);
    writeFile(file, edited);
    const auto stale = author.authorFile(file, Mode::Check);
    EXPECT_EQ(stale.status, Status::Stale);
    EXPECT_EQ(stale.name, "PatchBendLeft");
    // Moving one checkpoint bends the curve, so both the sample table and the road mesh built
    // along it must be reported.
    EXPECT_NE(stale.message.find("Parameterized_CPPositions"), std::string::npos) << stale.message;
    EXPECT_NE(stale.message.find("Road vertices"), std::string::npos) << "the road follows the curve";
    EXPECT_EQ(readFile(file), edited) << "--check writes nothing";

    const auto folder = author.authorFolder(dir, Mode::Check);
    // The folder holds only the copied file. The assertion stops the test before folder[0] is read
    // from an empty result.
    ASSERT_EQ(folder.size(), 1u);
    EXPECT_EQ(folder[0].status, Status::Stale);
}

TEST_F(PatchAuthorTest, WritingStoresOnlyTheAuthoredValues) {
    const fs::path file = copyTemplate("PatchPitStraight");
    PatchAuthor author(kContent);
    ojson doc = ojson::parse(readFile(file));
    checkpoint(doc, "CP_03")["position"][2] = -40;
    writeFile(file, lanechase::author::layoutJson(doc));

    const auto written = author.authorFile(file, Mode::Write);
    EXPECT_EQ(written.status, Status::Written) << written.message;
    // The order matters: Check confirms what Write has just stored, and the second Write must then
    // find nothing to change.
    EXPECT_EQ(author.authorFile(file, Mode::Check).status, Status::UpToDate);
    EXPECT_EQ(author.authorFile(file, Mode::Write).status, Status::UpToDate)
        << "a current file is left alone";

    ojson after = ojson::parse(readFile(file));
    // Everything but the authored values is as it was, in the same key order.
    const std::function<void(ojson&)> strip = [&](ojson& o) {
        if (o.contains("components"))
            for (ojson& c : o["components"]) {
                // Erasing a key that a component lacks does nothing, so one list serves all
                // component types.
                for (const char* key : {"Parameterized_CPPositions", "fPathLength", "vertices", "triangles"})
                    c.erase(key);
                // Only the points are authored; the other mesh fields stay in and are compared.
                if (c.contains("mesh")) c["mesh"].erase("points");
            }
        if (o.contains("children"))
            for (ojson& child : o["children"]) strip(child);
    };
    ojson before = doc;
    strip(after["object"]);
    strip(before["object"]);
    // ordered_json dumps keys in insertion order, so a reordered key fails here as well as a
    // changed value.
    EXPECT_EQ(after.dump(), before.dump());
    EXPECT_EQ(checkpoint(after, "CP_03")["position"][2], -40);
}

TEST_F(PatchAuthorTest, AnOverflowingAuthoringRunIsAnErrorNamingTheTemplate) {
    // Far from the origin the curve's single-precision points jitter and the arc-length walk
    // runs out of sample slots.
    ojson cps = ojson::array();
    // Gives CP_01 to CP_11 with x from 4,000,000 to 4,003,000 and z switching between 2,000,000
    // and 2,000,250. The ends are exactly 3000 apart in x and equal in z, so the run isn't turned
    // down for its length. Near 4,000,000 a float can only step by 0.25, which is the source of
    // the jitter.
    for (int i = 0; i <= 10; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "CP_%02d", i + 1);
        cps.push_back({{"name", name}, {"position", {4.0e6 + 300.0 * i, 0, 2.0e6 + 250.0 * (i % 2)}}});
    }
    ojson group = {{"name", "CheckPoints"}, {"components", ojson::array()}, {"children", cps}};
    group["components"].push_back({{"type", "PathLineDrawerCS"}});
    ojson doc;
    doc["object"]["name"] = "FarAway";
    doc["object"]["children"] = ojson::array({group});
    const std::string text = lanechase::author::layoutJson(doc);
    const fs::path file = dir / "FarAway.json";
    writeFile(file, text);
    PatchAuthor author(kContent);
    const auto r = author.authorFile(file, Mode::Write);
    EXPECT_EQ(r.status, Status::Error);
    EXPECT_EQ(r.name, "FarAway");
    EXPECT_NE(r.message.find("overflowed its 51 sample slots"), std::string::npos) << r.message;
    EXPECT_EQ(readFile(file), text) << "nothing stored";
}

TEST_F(PatchAuthorTest, BrokenPatchTemplatesAreErrorsAndOtherTemplatesAreSkipped) {
    struct Case {
        const char* name;
        const char* json;
        Status status;
        // A part of the expected message, not the whole text.
        const char* message;
    };
    // Each Error row has one fault to be named. Moved spans the full 3000 but its root is at x =
    // 5, while Short has its root at the origin but ends at 2000. Coin has no checkpoint group at
    // all, which makes it NotAPatch and not an Error.
    const Case cases[] = {
        {"Coin", R"({"object": {"name": "Coin", "children": [{"name": "Mesh"}]}})", Status::NotAPatch, ""},
        {"Moved",
         R"({"object": {"name": "Moved", "position": [5, 0, 0], "children": [{"name": "CheckPoints",
             "components": [{"type": "PathLineDrawerCS"}], "children": [{"name": "CP_01"},
             {"name": "CP_02", "position": [3000, 0, 0]}]}]}})",
         Status::Error, "root must sit at the origin"},
        {"Short",
         R"({"object": {"name": "Short", "children": [{"name": "CheckPoints",
             "components": [{"type": "PathLineDrawerCS"}], "children": [{"name": "CP_01"},
             {"name": "CP_02", "position": [2000, 0, 0]}]}]}})",
         Status::Error, "must end 3000 further along x"},
        {"Twice",
         R"({"object": {"name": "Twice", "children": [{"name": "CheckPoints",
             "components": [{"type": "PathLineDrawerCS"}], "children": [{"name": "CP_01"},
             {"name": "CP_01", "position": [3000, 0, 0]}]}]}})",
         Status::Error, "two checkpoints are named \"CP_01\""},
        {"Misnamed",
         R"({"object": {"name": "Misnamed", "children": [{"name": "CheckPoints",
             "components": [{"type": "PathLineDrawerCS"}], "children": [{"name": "CP_1"},
             {"name": "CP_02", "position": [3000, 0, 0]}]}]}})",
         Status::Error, "\"CP_1\" is not named CP_01 .. CP_99"},
        {"NoDrawer", R"({"object": {"name": "NoDrawer", "children": [{"name": "CheckPoints"}]}})",
         Status::Error, "\"CheckPoints\" has no PathLineDrawerCS"},
        {"TwoGroups", R"({"object": {"name": "TwoGroups", "children": [{"name": "CheckPoints"},
             {"name": "CheckPoints2"}]}})",
         Status::Error, "exactly one child"},
        {"Unknown", R"({"object": {"name": "Unknown", "children": [{"name": "CheckPoints",
             "components": [{"type": "PathLineDrawerCS", "speed": 3}]}]}})",
         Status::Error, "unknown field \"speed\""},
    };
    PatchAuthor author(kContent);
    for (const Case& c : cases) {
        const fs::path file = dir / (std::string(c.name) + ".json");
        writeFile(file, c.json);
        const auto r = author.authorFile(file, Mode::Write);
        EXPECT_EQ(r.status, c.status) << c.name << ": " << r.message;
        EXPECT_NE(r.message.find(c.message), std::string::npos) << c.name << ": " << r.message;
        // Write mode is used on purpose: even then a rejected or skipped template keeps its exact
        // text.
        EXPECT_EQ(readFile(file), c.json) << c.name;
    }
}
