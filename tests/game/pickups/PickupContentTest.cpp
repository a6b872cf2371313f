// The pickups as authored in content/: the game scene wires the rider's shield bubble.
#include "app/GameApp.h"
#include "app/Options.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "game/pickups/PowerupsMainControllerCS.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using PowerUps = lanechase::PowerupsMainControllerCS::PowerUps;

// Runs the real scene files through the same configuration call as the game, without a window.
// This catches wiring mistakes in the content that a scene built in code would not show.
struct PickupContentTest : ::testing::Test {
    engine::Engine e;
    // The process id keeps test programs running side by side out of each other's saved data.
    // TearDown removes the directory after each test, so nothing stored carries over.
    fs::path data = fs::temp_directory_path() / ("lanechase-pickup-content-" + std::to_string(::getpid()));
    engine::GameObject* player = nullptr;
    lanechase::PowerupsMainControllerCS* powerups = nullptr;

    void SetUp() override {
        e.log().setSink(nullptr);
        e.log().setCapture(true);
        lanechase::Options o;
        o.headless = true;
        o.dataDir = data.string();
        // A fixed seed makes random choices repeat from run to run.
        o.seed = 5;
        lanechase::configureEngine(e, o, fs::path(LANECHASE_SOURCE_DIR) / "content");
        e.loadFirstScene();
        // One frame runs before the lookups, so the tests see the scene after its first update and
        // not just as loaded.
        e.frame(0.02f);
        player = e.scene().find("Player");
        // A fatal failure in SetUp makes the framework skip the test body, so the tests can use
        // both pointers without checking them again.
        ASSERT_NE(player, nullptr);
        powerups = player->getComponent<lanechase::PowerupsMainControllerCS>();
        ASSERT_NE(powerups, nullptr);
    }
    void TearDown() override { fs::remove_all(data); }
};

TEST_F(PickupContentTest, TheRiderCarriesAHiddenSeeThroughBubble) {
    engine::GameObject* bubble = player->findChild("Bubble");
    ASSERT_NE(bubble, nullptr);
    EXPECT_FALSE(bubble->activeSelf());
    auto* look = bubble->getComponent<engine::MeshRenderer>();
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->material.shading, engine::Shading::Transparent);
    EXPECT_LT(look->material.colour.a, 0.5f) << "the rider stays visible inside it";
    EXPECT_EQ(powerups->bubble, bubble) << "the scene wires it to the power-up controller";
}

TEST_F(PickupContentTest, TheBubbleShowsWhileTheGhostRunsAndGoesWithIt) {
    engine::GameObject* bubble = player->findChild("Bubble");
    ASSERT_NE(bubble, nullptr);
    powerups->collectedPowerup(static_cast<int>(PowerUps::Ghost));
    EXPECT_TRUE(bubble->activeInHierarchy());
    powerups->collectedPowerup(static_cast<int>(PowerUps::Magnetism));
    // Ending one power-up must undo only its own effects. The magnet is started and stopped while
    // the ghost runs, so a shared clean-up would hide the bubble too early.
    powerups->deactivatePowerup(static_cast<int>(PowerUps::Magnetism));
    EXPECT_TRUE(bubble->activeInHierarchy()) << "the magnet's end leaves the ghost's bubble";
    powerups->deactivatePowerup(static_cast<int>(PowerUps::Ghost));
    EXPECT_FALSE(bubble->activeSelf());
}

} // namespace
