// The built-in player on stretches of road laid out by hand on the launched game: the road is
// cleared of what the element generator placed, then a few pooled obstacles (and a pit) are put
// where the stretch wants them.
#include "app/Autoplay.h"
#include "app/GameApp.h"
#include "app/Options.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "game/run/InGameScriptCS.h"
#include "game/runner/ControllerScriptCS.h"
#include "game/track/ElementsGeneratorCS.h"
#include "game/track/PitsMainControllerCS.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using lanechase::Autoplay;

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kLane = 15; // elements stand this far beside the centre line per lane; lane +1 is -z

// The launched game on an empty road.
class Road {
public:
    explicit Road(std::string_view name)
        : data_(fs::temp_directory_path() /
                ("lanechase-road-" + std::to_string(::getpid()) + "-" + std::string(name))) {
        e.log().setSink(nullptr);
        e.log().setCapture(true);
        lanechase::Options o;
        o.headless = true;
        o.dataDir = data_.string();
        o.seed = 5;
        lanechase::configureEngine(e, o, fs::path(LANECHASE_SOURCE_DIR) / "content");
        e.loadFirstScene();
        // The generator fills the first patches during the first ticks; then it is stopped and
        // everything it placed is put away.
        for (int i = 0; i < 60; ++i) e.frame(kFrame);
        player = e.scene().find("Player");
        run = player->getComponent<lanechase::InGameScriptCS>();
        runner = player->getComponent<lanechase::ControllerScriptCS>();
        pits = player->getComponent<lanechase::PitsMainControllerCS>();
        elements = player->getComponent<lanechase::ElementsGeneratorCS>();
        elements->setEnabled(false);
        for (lanechase::Element& element : elements->elements)
            for (engine::Transform* t : element.tTemplateHandle) t->gameObject().setActive(false);
        used_.assign(elements->elements.size(), 0);
        ground = runner->tPlayer->position().y - 0.6f;
    }
    ~Road() {
        std::error_code ignored;
        fs::remove_all(data_, ignored);
    }

    // Puts the next unused pooled instance of the obstacle template `name` at x in `lane`.
    void place(std::string_view name, float x, int lane) {
        for (std::size_t i = 0; i < elements->elements.size(); ++i) {
            lanechase::Element& element = elements->elements[i];
            if (element.tTemplateHandle.empty() ||
                element.tTemplateHandle.front()->gameObject().name().find(name) == std::string::npos)
                continue;
            ASSERT_LT(used_[i], element.tTemplateHandle.size()) << name;
            engine::Transform& t = *element.tTemplateHandle[used_[i]++];
            t.gameObject().setActive(true);
            t.setPosition({x, ground, -kLane * static_cast<float>(lane)});
            return;
        }
        FAIL() << "no pool of " << name;
    }

    // A pit across the road from x over `length`, as the pit patches dig it.
    void dig(float x, float length) {
        engine::GameObject& pit = e.scene().createObject("Dig");
        pit.setTag("dig");
        pit.transform().setPosition({x + length / 2, ground - 11, 0});
        pit.addComponent<engine::BoxCollider>().size = {length, 38, 60};
    }

    bool over() const { return run->isEnergyZero() || pits->isFallingInPit(); }

    engine::Engine e;
    engine::GameObject* player = nullptr;
    lanechase::InGameScriptCS* run = nullptr;
    lanechase::ControllerScriptCS* runner = nullptr;
    lanechase::PitsMainControllerCS* pits = nullptr;
    lanechase::ElementsGeneratorCS* elements = nullptr;
    float ground = 0;

private:
    fs::path data_;
    std::vector<std::size_t> used_;
};

struct Outcome {
    float reachedX = 0; // where the rider was when the run ended or the stretch was behind it
    bool over = false;
    int jumps = 0;
    std::vector<float> sideAt; // how far beside the centre line the rider was at each checkpoint x
};

using Layout = void (*)(Road&);

// Runs the launched game over the stretch, played by the autoplay or left alone, until the rider
// is beyond `endX` or the run is over.
Outcome ride(std::string_view name, Layout layout, bool autoplay, float endX,
             const std::vector<float>& checkpoints) {
    Road road(name);
    layout(road);
    road.run->launchGame();
    Autoplay bot(road.e);
    Outcome out;
    std::size_t next = 0;
    bool wasInAir = false;
    for (int frame = 0; frame < 60 * 40; ++frame) {
        if (autoplay) bot.apply();
        road.e.frame(kFrame);
        const float x = road.runner->tPlayer->position().x;
        out.reachedX = x;
        if (road.runner->bInAir && !wasInAir) ++out.jumps;
        wasInAir = road.runner->bInAir;
        while (next < checkpoints.size() && x >= checkpoints[next]) {
            out.sideAt.push_back(road.runner->tPlayer->position().z);
            ++next;
        }
        if (road.over()) {
            out.over = true;
            break;
        }
        if (x > endX) break;
    }
    return out;
}

// A road-wide barrier with a pit close behind it: the jump over the barrier comes down in the pit
// unless the rider gets down early and jumps again before the pit's edge.
void barrierThenPit(Road& road) {
    road.place("ObstacleRoadBarrier", 700, 0);
    road.dig(810, 100);
}

TEST(AutoplayRoadTest, GetsOverABarrierAndThePitJustBehindIt) {
    const Outcome alone = ride("pit-alone", barrierThenPit, false, 1000, {});
    EXPECT_TRUE(alone.over) << "the stretch stops a rider left alone";
    EXPECT_LT(alone.reachedX, 720.0f);

    const Outcome played = ride("pit-played", barrierThenPit, true, 1000, {});
    EXPECT_FALSE(played.over) << "the autoplay ended the run at x " << played.reachedX;
    EXPECT_GT(played.reachedX, 1000.0f);
    EXPECT_GE(played.jumps, 2) << "one jump does not reach from before the barrier to beyond the pit";
}

// Tall blocks that leave one lane free, then, close behind, a row that leaves only the middle: the
// rider must move over, and move back while still beside the first row without touching the side
// of a block.
void blockedLanes(Road& road) {
    road.place("ObstacleTallBlock", 700, 0);
    road.place("ObstacleTallBlock", 700, 1);
    road.place("ObstacleTallBlock", 760, -1);
    road.place("ObstacleTallBlock", 760, 1);
}

TEST(AutoplayRoadTest, TakesTheOneFreeLaneAndComesBackBetweenBlocks) {
    const Outcome alone = ride("lanes-alone", blockedLanes, false, 1000, {});
    EXPECT_TRUE(alone.over) << "the stretch stops a rider left alone";

    // Where the rider's front probe is inside each row.
    const Outcome played = ride("lanes-played", blockedLanes, true, 1000, {690, 750});
    EXPECT_FALSE(played.over) << "the autoplay ended the run at x " << played.reachedX;
    EXPECT_GT(played.reachedX, 1000.0f);
    ASSERT_EQ(played.sideAt.size(), 2u);
    EXPECT_GT(played.sideAt[0], 9.0f) << "in the free left-hand lane at the first row";
    EXPECT_LT(std::abs(played.sideAt[1]), 6.0f) << "in the middle at the second row";
    EXPECT_EQ(played.jumps, 0) << "tall blocks are passed beside, not over";
}

} // namespace
