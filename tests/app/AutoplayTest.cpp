// The built-in player on the game's own scene: it plays only through pointer strokes.
#include "app/Autoplay.h"
#include "app/GameApp.h"
#include "app/Options.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/run/InGameScriptCS.h"
#include "game/runner/ControllerScriptCS.h"
#include "game/runner/SwipeControlsCS.h"
#include "game/track/PitsMainControllerCS.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using lanechase::Autoplay;

// Each simulated frame advances the game clock by this step, so game time here does not depend on
// how fast the machine runs.
constexpr float kFrame = 1.0f / 60.0f;

struct Played {
    float seconds = 0; // game time the run lasted (the cap when it did not end)
    int strokes = 0;
    std::set<int> lanes;
    int jumps = 0;
};

// The launched game with the seed; played by the autoplay or left alone, for at most `cap` seconds.
Played play(unsigned seed, bool autoplay, float cap) {
    // The process id and the seed are both in the name, so test processes running side by side and
    // the two seeds do not share saved data.
    const fs::path data = fs::temp_directory_path() /
                          ("lanechase-autoplay-" + std::to_string(::getpid()) + "-" + std::to_string(seed));
    Played out;
    {
        // The inner block destroys the engine before remove_all deletes the directory it was given
        // for its data.
        engine::Engine e;
        e.log().setSink(nullptr);
        lanechase::Options o;
        o.headless = true;
        o.dataDir = data.string();
        o.seed = seed;
        lanechase::configureEngine(e, o, fs::path(LANECHASE_SOURCE_DIR) / "content");
        e.loadFirstScene();
        e.frame(kFrame);
        engine::GameObject* player = e.scene().find("Player");
        EXPECT_NE(player, nullptr);
        if (!player) return out;
        auto* run = player->getComponent<lanechase::InGameScriptCS>();
        auto* runner = player->getComponent<lanechase::ControllerScriptCS>();
        auto* pits = player->getComponent<lanechase::PitsMainControllerCS>();
        run->launchGame();
        Autoplay bot(e);
        // Time is counted from the launch, so the frame run before it is not part of the result.
        const float start = e.time().time;
        bool wasInAir = false;
        while (e.time().time - start < cap) {
            // The strokes go in before the frame that is to react to them. In the unattended run
            // the bot exists but is not applied.
            if (autoplay) bot.apply();
            e.frame(kFrame);
            out.lanes.insert(runner->iLanePosition);
            // Only the change from ground to air counts, so a jump that lasts thirty frames adds
            // one.
            if (runner->bInAir && !wasInAir) ++out.jumps;
            wasInAir = runner->bInAir;
            // Either ending stops the run before the cap. Without one, the loop stops once the
            // clock has reached the cap, so a survivor reports 40 seconds or slightly more.
            if (run->isEnergyZero() || pits->isFallingInPit()) break;
        }
        out.seconds = e.time().time - start;
        out.strokes = bot.strokes();
    }
    fs::remove_all(data);
    return out;
}

TEST(AutoplayTest, PlaysThroughSwipesAndOutlastsTheRiderLeftAlone) {
    constexpr float kCap = 40;
    for (unsigned seed : {3u, 6u}) {
        const Played alone = play(seed, false, kCap);
        const Played played = play(seed, true, kCap);
        EXPECT_LT(alone.seconds, kCap) << "seed " << seed << ": an unattended rider meets something";
        EXPECT_GE(played.seconds, kCap) << "seed " << seed << ": the autoplay kept the rider going";
        EXPECT_GT(played.strokes, 5);
        // Its strokes came through the recognizer into the runner's actions.
        EXPECT_GE(played.lanes.size(), 2u) << "seed " << seed;
        // Without strokes the rider stays in lane 0, so a second lane in the played run can be put
        // down to the autoplay.
        EXPECT_EQ(alone.lanes, std::set<int>{0});
    }
}

// No scene is loaded here, so the bot has no rider to steer and must leave the pointer untouched
// for all ten frames.
TEST(AutoplayTest, DoesNothingWithoutARun) {
    engine::Engine e;
    e.log().setSink(nullptr);
    Autoplay bot(e);
    EXPECT_EQ(bot.decide(), Autoplay::Move::None);
    for (int i = 0; i < 10; ++i) {
        bot.apply();
        e.frame(kFrame);
    }
    EXPECT_EQ(bot.strokes(), 0);
    EXPECT_FALSE(e.input().pointerHeld());
}

} // namespace
