/*
 * Checks that TemplateLibrary loads a template once and keeps it, and that templates including
 * each other in a circle end in a ContentError. The loader works from a table of names instead of
 * files and calls back into the library for the included ones, so loads nest as deep as the
 * includes do.
 */
#include "engine/core/TemplateLibrary.h"
#include "engine/core/ContentError.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

namespace engine {
namespace {

// Each template asks for the ones it includes while it loads, as a template file's
// {"template": ...} entries do.
struct Including {
    TemplateLibrary library;
    // std::less<> lets find take the loader's string_view without building a string first.
    std::map<std::string, std::vector<std::string>, std::less<>> includes;
    int loads = 0;

    Including() {
        // The lambda keeps a pointer to this object, so the object must stay where it was
        // constructed.
        library.setLoader([this](std::string_view name) -> std::unique_ptr<GameObject> {
            ++loads;
            const auto it = includes.find(name);
            if (it == includes.end()) return nullptr;
            auto root = std::make_unique<GameObject>(std::string(name));
            for (const std::string& inner : it->second)
                if (!library.get(inner)) return nullptr;
            return root;
        });
    }
};

struct CycleCase {
    const char* name;
    std::map<std::string, std::vector<std::string>, std::less<>> includes;
    const char* asked;
    const char* message;
};

class TemplateCycleTest : public ::testing::TestWithParam<CycleCase> {};

TEST_P(TemplateCycleTest, IsAContentErrorNamingTheChain) {
    Including t;
    t.includes = GetParam().includes;
    try {
        t.library.get(GetParam().asked);
        FAIL() << "no error";
    } catch (const ContentError& e) {
        EXPECT_STREQ(e.what(), GetParam().message);
    }
    // The library must stop the circle before loading a name again. In the longest case the loader
    // runs for Patch, Coin, Barrier and Wall, which makes 4, and the second request for Barrier
    // fails without a load.
    EXPECT_LE(t.loads, 4);
    // The failed loads leave nothing behind: a sound template still loads.
    t.includes["Coin"] = {};
    EXPECT_NE(t.library.get("Coin"), nullptr);
    EXPECT_FALSE(t.library.has(GetParam().asked));
}

// The message names the circle alone: asking for Patch reports Barrier > Wall > Barrier, without
// Patch.
INSTANTIATE_TEST_SUITE_P(
    Cycles, TemplateCycleTest,
    ::testing::Values(
        CycleCase{"Itself", {{"Loop", {"Loop"}}}, "Loop", "template Loop: includes itself (Loop > Loop)"},
        CycleCase{
            "ThroughAnother", {{"A", {"B"}}, {"B", {"A"}}}, "A", "template A: includes itself (A > B > A)"},
        CycleCase{
            "BelowTheAskedOne",
            {{"Patch", {"Coin", "Barrier"}}, {"Coin", {}}, {"Barrier", {"Wall"}}, {"Wall", {"Barrier"}}},
            "Patch",
            "template Barrier: includes itself (Barrier > Wall > Barrier)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TemplateLibraryTest, ATemplateIncludedTwiceWithoutACycleLoadsOnce) {
    Including t;
    t.includes = {{"Patch", {"Coin", "Coin", "Row"}}, {"Row", {"Coin"}}, {"Coin", {}}};
    ASSERT_NE(t.library.get("Patch"), nullptr);
    EXPECT_TRUE(t.library.has("Coin"));
    EXPECT_TRUE(t.library.has("Row"));
    // Coin is requested three times, twice by Patch and once by Row, but loaded once; with Patch
    // and Row that makes 3.
    EXPECT_EQ(t.loads, 3);
}

} // namespace
} // namespace engine
