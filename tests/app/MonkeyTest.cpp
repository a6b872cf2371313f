// A short monkey run over the game's own scenes: every check holds, the screens get visited and the
// same seed makes the same session.
#include "app/Monkey.h"
#include "app/GameApp.h"
#include "app/MonkeyScreens.h"
#include "app/Options.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/store/SettingsStore.h"
#include "game/run/InGameScriptCS.h"
#include "game/track/PatchesRandomizerCS.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using lanechase::MonkeyOptions;
using lanechase::MonkeyReport;
using lanechase::runMonkey;

// The variant, the seed and the event count are set here; the other options keep their defaults.
MonkeyReport monkey(const char* variant, unsigned seed, long events) {
    MonkeyOptions o;
    o.variant = variant;
    o.seed = seed;
    o.events = events;
    return runMonkey(o);
}

// The parameter is the variant name, so the same test runs once for each interface the game can
// show.
class MonkeyRun : public ::testing::TestWithParam<const char*> {};

TEST_P(MonkeyRun, HoldsEveryCheckAndGetsAround) {
    const MonkeyReport r = monkey(GetParam(), 11, 4000);
    ASSERT_TRUE(r.ok()) << "seed " << r.seed << " frame " << r.failureFrame << ": " << r.failure;
    // This is a lower bound, since the session may send a few more events than it was asked for.
    EXPECT_GE(r.events, 4000);
    // Equal counts mean that no frame went by unchecked.
    EXPECT_EQ(r.checks, r.frames);
    EXPECT_GT(r.frames, 1000);
    // It got into a run and off the main menu: patches were out and the run's HUD showed.
    EXPECT_GE(r.mostPatches, 2);
    EXPECT_EQ(r.mostEnergy, 100);
    EXPECT_GT(r.screenFrames.count("main menu"), 0u);
    // The map has one entry for each screen seen, so more than two entries means at least three
    // different screens.
    EXPECT_GT(r.screenFrames.size(), 2u) << "only the main menu and one more screen were seen";
}

INSTANTIATE_TEST_SUITE_P(Variants, MonkeyRun, ::testing::Values("3d", "widget"));

TEST(Monkey, TheSameSeedMakesTheSameSession) {
    // Runs a and b share seed 5 and must agree in frames, events and time on each screen. Run c
    // has seed 6 and shows that the seed matters at all.
    const MonkeyReport a = monkey("3d", 5, 1500), b = monkey("3d", 5, 1500), c = monkey("3d", 6, 1500);
    ASSERT_TRUE(a.ok() && b.ok() && c.ok()) << a.failure << b.failure << c.failure;
    EXPECT_EQ(a.frames, b.frames);
    EXPECT_EQ(a.events, b.events);
    EXPECT_EQ(a.screenFrames, b.screenFrames);
    // It is enough for c to differ in either value, because two seeds may happen to agree in one
    // of them.
    EXPECT_FALSE(a.screenFrames == c.screenFrames && a.frames == c.frames)
        << "another seed made the same session";
}

// Faults planted after a frame are caught in that frame, with what went wrong.
TEST(Monkey, CatchesEachBrokenRule) {
    struct Case {
        const char* name;
        // Changes the running game behind the back of its own rules.
        std::function<void(engine::Engine&)> plant;
        // A part of the failure text that names this fault, so being stopped by some other rule
        // does not pass.
        const char* says;
    };
    const Case cases[] = {
        {"energy",
         [](engine::Engine& e) {
             // A negative decrement adds energy: 100 minus -50 gives 150, which is above the full
             // value.
             e.scene().find("Player")->getComponent<lanechase::InGameScriptCS>()->decrementEnergy(-50);
         },
         "energy is 150"},
        {"coins from nowhere", [](engine::Engine& e) { e.store().setInt("coins", 777); },
         "\"coins\" went from"},
        {"shop money from nowhere",
         [](engine::Engine& e) { e.store().setInt("shopCoins", e.store().getInt("shopCoins", 0) + 5); },
         "\"shopCoins\" went from"},
        {"a negative balance", [](engine::Engine& e) { e.store().setInt("Totalcoins", -1); }, "negative"},
        {"a fourth patch",
         [](engine::Engine& e) {
             // Patches in the scene are clones named after their template, as in "X(Clone)" for a
             // template "X". Switching on every clone among the scene's roots puts out more
             // patches than the rules allow.
             const auto* patches = e.scene().find("Player")->getComponent<lanechase::PatchesRandomizerCS>();
             for (const auto& root : e.scene().roots())
                 for (const engine::GameObject* t : patches->patchesTemplates)
                     if (root->name() == t->name() + "(Clone)") root->setActive(true);
         },
         "patches are out"},
    };
    for (const Case& c : cases) {
        MonkeyOptions o;
        o.seed = 3;
        o.events = 5000;
        // The hook runs after each frame. Capturing the case by reference is fine because
        // runMonkey returns before the loop moves on.
        o.afterFrame = [&c](engine::Engine& e, long frame) {
            if (frame == 200) c.plant(e);
        };
        const MonkeyReport r = runMonkey(o);
        EXPECT_FALSE(r.ok()) << c.name;
        // The failure must carry the very frame of the fault; a later number would mean the check
        // let bad frames pass.
        EXPECT_EQ(r.failureFrame, 200) << c.name << ": " << r.failure;
        EXPECT_NE(r.failure.find(c.says), std::string::npos) << c.name << ": " << r.failure;
    }
}

// Every screen and tap target is an object the variant's scene really holds, so a renamed button
// shows up here and not as a screen the monkey silently stops pressing.
TEST(MonkeyScreens, EveryTargetIsInTheScene) {
    for (const char* variant : {"3d", "widget"}) {
        const auto screens = lanechase::monkeyScreens(variant);
        // An empty list would make the loops below pass without checking anything.
        ASSERT_FALSE(screens.empty()) << variant;
        engine::Engine e;
        e.log().setSink(nullptr);
        lanechase::Options o;
        o.variant = variant;
        o.headless = true;
        o.dataDir =
            (fs::temp_directory_path() / ("lanechase-monkey-screens-" + std::to_string(::getpid()))).string();
        lanechase::configureEngine(e, o, fs::path(LANECHASE_SOURCE_DIR) / "content");
        e.loadFirstScene();
        for (const auto& screen : screens) {
            EXPECT_NE(e.scene().find(screen.shownWhen), nullptr) << variant << ": " << screen.shownWhen;
            EXPECT_FALSE(screen.taps.empty()) << variant << ": " << screen.name;
            for (std::string_view path : screen.taps)
                EXPECT_NE(e.scene().find(path), nullptr) << variant << ": " << path;
        }
        // The overload with an error code does not throw, so a failed cleanup cannot fail the
        // test.
        std::error_code ec;
        fs::remove_all(o.dataDir, ec);
    }
    // An unknown variant yields an empty list, not the screens of some default.
    EXPECT_TRUE(lanechase::monkeyScreens("2d").empty());
}

} // namespace
