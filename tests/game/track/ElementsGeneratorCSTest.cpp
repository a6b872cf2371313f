// Element pools, weighted picks and group placement on the patches.
#include "game/track/ElementsGeneratorCS.h"
#include "engine/physics/BoxCollider.h"
#include "game/pickups/PowerupScriptCS.h"
#include "game/pickups/PowerupsMainControllerCS.h"
#include "game/track/ObstacleScriptCS.h"
#include "tests/game/track/TrackScene.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

using lanechase::ElementsGeneratorCS;
using lanechase::ElementType;
using PowerUps = lanechase::PowerupsMainControllerCS::PowerUps;

// Where unused pool instances wait. placed() compares with this position exactly, so no test may
// place an element here.
constexpr glm::vec3 kParked{-1000, 0, 0};
constexpr float kPatch = 3000;

// Scene with the generator and the components it works with on one player. Tests add their
// templates first and then call build(); `gen` and the pools exist only after that. Elements are
// indexed obstacles first, then power-ups, then the coin: by default Low 0, Wide 1, Magnet 2,
// Ghost 3, Coin 4. A test that adds a single obstacle of its own gets Magnet 1, Ghost 2, Coin 3.
struct ElementsScene : tracktest::TrackScene {
    ElementsGeneratorCS* gen = nullptr;
    lanechase::PowerupsMainControllerCS* powerups = nullptr;
    engine::GameObject* handles = nullptr;
    std::vector<engine::GameObject*> obstacles, pickups;
    engine::GameObject* coin = nullptr;

    // Also appends the template to `obstacles`, so the order of calls decides the element index.
    engine::GameObject& obstacle(const std::string& name, ElementType kind, int frequency) {
        auto root = std::make_unique<engine::GameObject>(name);
        auto& record = root->addComponent<lanechase::ObstacleScriptCS>();
        record.obstacleAreaType = kind;
        record.frequency = frequency;
        engine::GameObject& t = e.templates().add(name, std::move(root));
        obstacles.push_back(&t);
        return t;
    }
    // Unlike obstacle(), this adds nothing to a list: the caller stores the result in `pickups` or
    // `coin`, since both kinds are made here.
    engine::GameObject& pickup(const std::string& name, PowerUps kind, int frequency) {
        auto root = std::make_unique<engine::GameObject>(name);
        auto& record = root->addComponent<lanechase::PowerupScriptCS>();
        record.powerupType = kind;
        record.frequency = frequency;
        return e.templates().add(name, std::move(root));
    }
    // Two obstacle kinds, two power-ups and the coin, unless a test adds its own first.
    void defaults() {
        if (obstacles.empty()) {
            obstacle("Low", ElementType::SingleLaneObstacle, 1);
            obstacle("Wide", ElementType::MultiLaneObstacle, 1);
        }
        if (pickups.empty())
            pickups = {&pickup("Magnet", PowerUps::Magnetism, 1), &pickup("Ghost", PowerUps::Ghost, 1)};
        if (!coin) coin = &pickup("Coin", PowerUps::Currency, 1);
    }
    // A ground slab on layer 9 whose top is at `height`, spanning x 0..12000 and z within ±halfWidth.
    void ground(float height, float halfWidth) {
        engine::GameObject& g = e.scene().createObject("Ground");
        g.setLayer(9);
        // The box is 2 high and centred on its position, so a centre at height - 1 puts the top at
        // height.
        g.transform().setPosition({6000, height - 1, 0});
        g.addComponent<engine::BoxCollider>().size = {12000, 2, 2 * halfWidth};
    }
    // The seed is forced before anything is placed, which makes the draws repeatable. Templates
    // must be handed over before frame(0), which runs start-up without advancing time: afterwards
    // the pools exist and the start patch is filled, while the fill of the next patch is still
    // pending.
    void build(unsigned seed = 11, float bend = 0) {
        defaults();
        e.random().forceSeed(seed);
        auto& start = addPatchTemplate("Start", bend);
        auto& next = addPatchTemplate("Next", bend);
        handles = &e.scene().createObject("PFHandlesGroup");
        player = &e.scene().createObject("Player");
        path = &player->addComponent<lanechase::CheckPointsMainCS>();
        patches = &player->addComponent<lanechase::PatchesRandomizerCS>();
        patches->startPatchTemplate = &start;
        patches->patchesTemplates = {&next};
        powerups = &player->addComponent<lanechase::PowerupsMainControllerCS>();
        gen = &player->addComponent<ElementsGeneratorCS>();
        gen->obstacleTemplates = obstacles;
        gen->powerupTemplates = pickups;
        gen->currencyTemplate = coin;
        e.frame(0);
    }
    std::vector<engine::Transform*>& pool(int element) {
        return gen->elements[static_cast<std::size_t>(element)].tTemplateHandle;
    }
    int coinIndex() const { return gen->iObstacleCount + gen->iPowerupCount; }
    // Every instance back at the parking spot and every pool at its first slot.
    void park() {
        // Resetting the slot index matters as much as the positions: the next placement then takes
        // slot 0, so pool order equals placement order and placed() can be compared item by item
        // with a replay.
        for (auto& el : gen->elements) {
            el.iTemplateHandleIndex = 0;
            for (auto* t : el.tTemplateHandle) t->setPosition(kParked);
        }
    }
    // Returns positions in pool order. A reused instance counts once, so after a pool wraps the
    // result is smaller than the number of placements.
    std::vector<glm::vec3> placed(int element) {
        std::vector<glm::vec3> out;
        for (auto* t : pool(element))
            if (t->position() != kParked) out.push_back(t->position());
        return out;
    }
    int placedCount() {
        int n = 0;
        for (int i = 0; i < static_cast<int>(gen->elements.size()); ++i)
            n += static_cast<int>(placed(i).size());
        return n;
    }
    // Changes the weights after the pools were built, so pool sizes still follow the template
    // frequencies. The list must not be longer than `elements`; a shorter one leaves the remaining
    // weights as they are.
    void setWeights(std::vector<int> weights) {
        for (std::size_t i = 0; i < weights.size(); ++i) gen->elements[i].iFrequency = weights[i];
    }
};

bool isLane(float z) {
    return std::abs(z - 15) < 1e-3f || std::abs(z + 15) < 1e-3f || std::abs(z) < 1e-3f;
}

TEST(ElementsGeneratorCSTest, PoolsAreBuiltUnderTheHandlesGroupAtStartUp) {
    ElementsScene s;
    s.obstacle("Low", ElementType::SingleLaneObstacle, 3);
    s.obstacle("Wide", ElementType::MultiLaneObstacle, 1);
    s.pickups = {&s.pickup("Magnet", PowerUps::Magnetism, 2)};
    s.coin = &s.pickup("Coin", PowerUps::Currency, 2);
    s.build();
    ASSERT_EQ(s.gen->elements.size(), 4u);
    EXPECT_EQ(s.gen->iObstacleCount, 2);
    EXPECT_EQ(s.gen->iPowerupCount, 1);
    EXPECT_EQ(s.gen->iTotalCount, 4);
    // Obstacle pools in these tests hold four instances per unit of frequency plus one: 3 gives
    // 13, 2 gives 9, 1 gives 5. Power-ups and coins are sized differently, 3 and 23 at frequency
    // 2.
    const struct {
        std::size_t instances;
        ElementType kind;
        int weight;
    } expected[] = {{13, ElementType::SingleLaneObstacle, 3},
                    {5, ElementType::MultiLaneObstacle, 1},
                    {3, ElementType::Powerup, 2},
                    {23, ElementType::Currency, 2}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(s.gen->elements[i].tTemplateHandle.size(), expected[i].instances) << i;
        EXPECT_EQ(s.gen->elements[i].elementType, expected[i].kind) << i;
        EXPECT_EQ(s.gen->elements[i].iFrequency, expected[i].weight) << i;
        for (auto* t : s.gen->elements[i].tTemplateHandle) EXPECT_EQ(t->gameObject().parent(), s.handles);
    }
    EXPECT_EQ(s.handles->childCount(), 13 + 5 + 3 + 23);
    EXPECT_EQ(s.gen->tTemplateHandlesParent, &s.handles->transform());
    EXPECT_TRUE(s.gen->bGenerateElements);
    EXPECT_FALSE(s.e.log().contains("ElementsGeneratorCS"));
}

TEST(ElementsGeneratorCSTest, TheStartPatchIsFilledFromAFifthWithoutPowerups) {
    ElementsScene s;
    s.build();
    int onStart = 0;
    // The next patch has not been filled yet after build(), so what is found here stands on the
    // start patch. A fifth of it is 600 units; 1 unit is allowed as tolerance.
    for (int i = 0; i < s.gen->iTotalCount; ++i)
        for (const glm::vec3& p : s.placed(i)) {
            EXPECT_GE(p.x, 0.2f * kPatch - 1) << i;
            EXPECT_TRUE(i < s.gen->iObstacleCount || i == s.coinIndex()) << "no power-up on the start patch";
            ++onStart;
        }
    EXPECT_GT(onStart, 3);
}

TEST(ElementsGeneratorCSTest, MissingHandlesGroupOrRecordsAreReported) {
    {
        ElementsScene s;
        // Called early so that the bare template joins the regular ones; build() calls it again
        // but finds the lists filled and adds nothing.
        s.defaults();
        s.obstacles.push_back(&s.e.templates().add("Bare", std::make_unique<engine::GameObject>("Bare")));
        s.build();
        EXPECT_TRUE(s.e.log().contains("EXCEPTION: every obstacle template of ElementsGeneratorCS needs an "
                                       "ObstacleScriptCS"));
        EXPECT_FALSE(s.gen->enabled());
        s.e.frame(0.02f);
    }
    {
        // Built by hand from the plain scene, because ElementsScene::build() creates the handles
        // group whose absence is wanted here.
        tracktest::TrackScene t;
        auto& start = t.addPatchTemplate("Start");
        t.player = &t.e.scene().createObject("Player");
        t.player->addComponent<lanechase::CheckPointsMainCS>();
        t.player->addComponent<lanechase::PatchesRandomizerCS>().startPatchTemplate = &start;
        t.player->getComponent<lanechase::PatchesRandomizerCS>()->patchesTemplates = {&start};
        auto& gen = t.player->addComponent<ElementsGeneratorCS>();
        auto coin = std::make_unique<engine::GameObject>("Coin");
        coin->addComponent<lanechase::PowerupScriptCS>().frequency = 1;
        gen.currencyTemplate = &t.e.templates().add("Coin", std::move(coin));
        t.e.frame(0.02f);
        EXPECT_TRUE(
            t.e.log().contains("EXCEPTION: ElementsGeneratorCS needs the scene object \"PFHandlesGroup\""));
        EXPECT_TRUE(gen.elements.empty());
    }
}

TEST(ElementsGeneratorCSTest, AllWeightsZeroPickTheFirstEntry) {
    ElementsScene s;
    s.build();
    // With zero weights no entry can outscore another, so this shows the tie rule: the earliest
    // entry stays. Other tests use it to force entry 0.
    s.setWeights({0, 0, 0, 0, 0});
    s.gen->bPowerupPlaced = false;
    for (int i = 0; i < 200; ++i) EXPECT_EQ(s.gen->getRandomElement(), 0);
}

TEST(ElementsGeneratorCSTest, HighestWeightedDrawWins) {
    ElementsScene s;
    s.build();
    s.gen->bPowerupPlaced = false;
    // A pass count of 0 keeps the forced power-up rule out of these draws.
    s.gen->iLastPowerupGenerated = 0;
    // Only one entry can score: it is always picked.
    for (int only = 0; only < 5; ++only) {
        std::vector<int> w(5, 0);
        w[static_cast<std::size_t>(only)] = 4;
        s.setWeights(w);
        for (int i = 0; i < 50; ++i) {
            // Picking a power-up sets this flag and bars further ones, so it is cleared before
            // each draw; otherwise entries 2 and 3 could be picked just once.
            s.gen->bPowerupPlaced = false;
            EXPECT_EQ(s.gen->getRandomElement(), only);
        }
    }
    // Weights 1 and 2 give the heavier one three chances in four, not two in three.
    s.setWeights({1, 2, 0, 0, 0});
    // A score is a random draw scaled by the weight. The light entry wins only if its draw is more
    // than twice the heavy one's, which has probability 1/4 for uniform draws, hence 0.75. Over
    // 8000 draws the standard deviation is about 0.005, well inside the tolerance.
    int heavier = 0;
    const int draws = 8000;
    for (int i = 0; i < draws; ++i) heavier += s.gen->getRandomElement() == 1 ? 1 : 0;
    EXPECT_NEAR(static_cast<double>(heavier) / draws, 0.75, 0.02);
}

TEST(ElementsGeneratorCSTest, APowerupPickIsForcedAfterEnoughPasses) {
    ElementsScene s;
    s.build();
    // Power-ups weigh 1 against 50, so thirty power-up picks in a row show forcing and not luck.
    s.setWeights({50, 50, 1, 1, 50});
    struct Case {
        int passes;
        bool active;
        bool placed;
        bool forced;
    } cases[] = {
        {3, false, false, true}, {2, false, false, false}, {3, true, false, false}, {3, false, true, false}};
    for (const Case& c : cases) {
        for (int round = 0; round < 30; ++round) {
            // Set again in every round, because a forced pick resets the counter and raises the
            // placed flag.
            s.gen->iLastPowerupGenerated = c.passes;
            s.gen->bPowerupPlaced = c.placed;
            s.powerups->bPowerupStatus[0] = c.active;
            const int pick = s.gen->getRandomElement();
            const bool isPowerup = pick == 2 || pick == 3;
            if (c.forced) {
                EXPECT_TRUE(isPowerup) << pick;
                EXPECT_EQ(s.gen->iLastPowerupGenerated, 0);
                EXPECT_TRUE(s.gen->bPowerupPlaced);
            } else {
                // Without forcing, the counter stays as it was whichever entry is picked. After
                // two passes a power-up may still win by its weight, so that case does not rule
                // one out.
                EXPECT_EQ(s.gen->iLastPowerupGenerated, c.passes);
                if (c.active || c.placed) {
                    EXPECT_FALSE(isPowerup) << pick;
                }
            }
        }
    }
}

TEST(ElementsGeneratorCSTest, NoPowerupWhileOneIsActiveOrOneWasPicked) {
    ElementsScene s;
    s.build();
    s.setWeights({1, 1, 1000, 1000, 1});
    // One active slot is enough to exclude both power-up entries. At 1000 against 1 they would
    // otherwise win nearly every draw.
    s.powerups->bPowerupStatus[1] = true;
    s.gen->bPowerupPlaced = false;
    for (int i = 0; i < 300; ++i) {
        const int pick = s.gen->getRandomElement();
        EXPECT_TRUE(pick != 2 && pick != 3) << pick;
    }
    s.powerups->bPowerupStatus[1] = false;
    const int first = s.gen->getRandomElement();
    EXPECT_TRUE(first == 2 || first == 3);
    EXPECT_TRUE(s.gen->bPowerupPlaced);
    for (int i = 0; i < 300; ++i) {
        const int pick = s.gen->getRandomElement();
        EXPECT_FALSE(pick == 2 || pick == 3);
    }
}

TEST(ElementsGeneratorCSTest, AnObstacleGroupFollowsTheFreshDraws) {
    ElementsScene s;
    s.obstacle("Low", ElementType::SingleLaneObstacle, 2); // a pool of 9 holds the largest group
    s.ground(5, 4);                                        // only under the centre line
    s.build();
    std::set<int> sizes;
    for (int round = 0; round < 60; ++round) {
        s.park();
        // A copy taken just before the call yields the same numbers without disturbing the
        // original. The replay holds only while it draws in the same order and with the same
        // ranges as generateElements.
        engine::Random replay = s.e.random();
        const float location = 0.3f;
        EXPECT_FLOAT_EQ(s.gen->generateElements(0, location, true), 0.15f);
        // The same draws, in order: the group's first number, then lane, step and a fresh number per
        // obstacle.
        int wanted = replay.range(1, 9);
        // The upper bound of range is excluded, so the numbers run from 1 to 8. The first is never
        // compared but must be consumed to keep both sequences aligned. The group ends once its
        // size reaches the newest number: fresh numbers 3, then 1, give two obstacles. At most 8
        // can result, so the pool of 9 does not wrap.
        std::vector<glm::vec3> expected;
        do {
            const int lane = replay.range(0, 3);
            const int step = replay.range(0, 3);
            // From location 0.3, step 0 gives 0.35, step 1 gives 0.4 and step 2 stays at 0.3: x =
            // 1050, 1200 and 900. Obstacles of a group can therefore share an x or come out of
            // order.
            const float at = step == 0 ? location + 0.05f : (step == 1 ? location + 0.1f : location);
            expected.emplace_back(at * kPatch, 5.0f, lane == 0 ? 15.0f : (lane == 1 ? -15.0f : 0.0f));
            wanted = replay.range(1, 9);
        } while (static_cast<int>(expected.size()) < wanted);
        const auto got = s.placed(0);
        ASSERT_EQ(got.size(), expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, expected[i].x, 0.5f);
            EXPECT_NEAR(got[i].y, 5.0f, 1e-3f) << "height from the ground under the centre line";
            EXPECT_FLOAT_EQ(got[i].z, expected[i].z);
        }
        sizes.insert(static_cast<int>(got.size()));
        EXPECT_EQ(s.placedCount(), static_cast<int>(got.size()));
    }
    EXPECT_TRUE(sizes.count(1));
    EXPECT_GT(*sizes.rbegin(), 2);
}

TEST(ElementsGeneratorCSTest, ARoadWideObstacleGoesOnTheCentreLine) {
    ElementsScene s;
    s.ground(3, 4);
    s.build();
    s.park();
    // The last argument selects the patch: true for the current one, false for the next, so 0.5
    // becomes x = 3000 + 1500 = 4500.
    EXPECT_FLOAT_EQ(s.gen->generateElements(1, 0.5f, false), 0.05f);
    const auto got = s.placed(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_NEAR(got[0].x, kPatch + 0.5f * kPatch, 0.5f) << "on the next patch";
    EXPECT_NEAR(got[0].y, 3.0f, 1e-3f);
    EXPECT_NEAR(got[0].z, 0.0f, 1e-3f);
    EXPECT_EQ(s.placedCount(), 1);
}

TEST(ElementsGeneratorCSTest, ElementsAreTurnedAlongTheRoad) {
    ElementsScene s;
    s.build(11, 400);
    s.park();
    s.gen->generateElements(1, 0.25f, true);
    const auto& instance = *s.pool(1)[0];
    // Placing an element asks the path for its point, which leaves the heading there in
    // WaypointAngle. It has to be read before another query overwrites it.
    const float heading = s.path->WaypointAngle;
    ASSERT_GT(std::abs(heading), 5.0f) << "the bend has a heading there";
    const float rad = heading / 57.3f;
    // The local right axis follows the road: heading 0 leaves it along +x, and a positive heading
    // turns it towards +z.
    const glm::vec3 along = instance.right();
    EXPECT_NEAR(along.x, std::cos(rad), 1e-2f);
    EXPECT_NEAR(along.z, std::sin(rad), 1e-2f);
    EXPECT_NEAR(along.y, 0.0f, 1e-4f);
}

TEST(ElementsGeneratorCSTest, ACoinRunKeepsOneLaneAndItsCompanionsTheOthers) {
    ElementsScene s;
    s.obstacle("Low", ElementType::SingleLaneObstacle, 2); // a pool of 9 holds a run's companions
    s.ground(2, 30);
    s.build();
    s.setWeights({1, 0, 0, 0}); // every companion is the single-lane obstacle
    std::set<std::size_t> runLengths;
    for (int round = 0; round < 40; ++round) {
        s.park();
        engine::Random replay = s.e.random();
        // The lane is drawn before the run length. The companions' draws come later and are not
        // replayed, so their lanes are checked by rule and not by value.
        const int laneDraw = replay.range(0, 3);
        const int n = replay.range(3, 7);
        const float coinLane = laneDraw == 0 ? 15.0f : (laneDraw == 1 ? -15.0f : 0.0f);
        // The advance equals the length of the run: four coins from 0.4 stand at x = 1200, 1230,
        // 1260 and 1290, and the call returns 0.04.
        EXPECT_FLOAT_EQ(s.gen->generateElements(s.coinIndex(), 0.4f, true), static_cast<float>(n) * 0.01f);
        const auto coins = s.placed(s.coinIndex());
        const auto companions = s.placed(0);
        ASSERT_EQ(coins.size(), static_cast<std::size_t>(n));
        ASSERT_EQ(companions.size(), coins.size());
        for (std::size_t k = 0; k < coins.size(); ++k) {
            EXPECT_NEAR(coins[k].x, (0.4f + 0.01f * static_cast<float>(k)) * kPatch, 0.5f);
            EXPECT_FLOAT_EQ(coins[k].z, coinLane);
            EXPECT_NEAR(coins[k].y, 2.0f, 1e-3f);
            // Both pools started at slot 0, so index k pairs a coin with its companion: same x,
            // different lane.
            EXPECT_NEAR(companions[k].x, coins[k].x, 1e-3f);
            EXPECT_TRUE(isLane(companions[k].z));
            EXPECT_NE(companions[k].z, coinLane);
        }
        runLengths.insert(coins.size());
    }
    EXPECT_EQ(runLengths, (std::set<std::size_t>{3, 4, 5, 6}));
}

TEST(ElementsGeneratorCSTest, CoinsAndCompanionsTakeTheGroundInTheirOwnLane) {
    ElementsScene s;
    s.ground(4, 4); // under the centre lane only
    s.build();
    // Entry 0 is the companion throughout. Its pool has 5 instances while a run can have 6 coins,
    // so one may be reused; for that reason heights are checked here and not counts.
    s.setWeights({1, 0, 0, 0, 0});
    for (int round = 0; round < 20; ++round) {
        s.park();
        s.gen->generateElements(s.coinIndex(), 0.5f, true);
        // An obstacle group takes the centre-line height in every lane, whereas a coin run looks
        // up the ground in the lane of each item.
        for (int element : {0, s.coinIndex()})
            for (const glm::vec3& p : s.placed(element))
                EXPECT_NEAR(p.y, std::abs(p.z) < 1 ? 4.0f : 0.0f, 1e-3f)
                    << "no ground in the side lanes: height 0";
    }
}

TEST(ElementsGeneratorCSTest, ARoadWideCompanionIsLeftOut) {
    ElementsScene s;
    s.obstacle("Wide", ElementType::MultiLaneObstacle, 1);
    s.build();
    s.setWeights({0, 0, 0, 0}); // every companion pick is entry 0, the road-wide obstacle
    s.park();
    // The companion is dropped while the coins are still placed.
    s.gen->generateElements(s.coinIndex(), 0.5f, true);
    EXPECT_EQ(s.placed(0).size(), 0u);
    EXPECT_GE(s.placed(s.coinIndex()).size(), 3u);
}

TEST(ElementsGeneratorCSTest, ACoinRunIsCutAtThePatchEnd) {
    ElementsScene s;
    s.obstacle("Wide", ElementType::MultiLaneObstacle, 1);
    s.build();
    s.setWeights({0, 0, 0, 0});
    for (int round = 0; round < 10; ++round) {
        s.park();
        engine::Random replay = s.e.random();
        // The lane draw is consumed just to reach the run length.
        replay.range(0, 3);
        const int n = replay.range(3, 7);
        // The full run length is returned although coins from 1.00 on are skipped: n = 5 returns
        // 0.05 with two coins placed, which carries a filling loop past the patch end.
        EXPECT_FLOAT_EQ(s.gen->generateElements(s.coinIndex(), 0.98f, false), static_cast<float>(n) * 0.01f);
        const auto coins = s.placed(s.coinIndex());
        ASSERT_EQ(coins.size(), 2u) << "at 0.98 and 0.99 only";
        EXPECT_NEAR(coins[0].x, kPatch + 0.98f * kPatch, 0.5f);
        EXPECT_NEAR(coins[1].x, kPatch + 0.99f * kPatch, 0.5f);
    }
}

// One call of generateElements and what it should do. The placed bounds count the element's own
// pool, so the companions of a coin run are not included.
struct AdvanceCase {
    const char* name;
    int element; // in the default set: Low, Wide, Magnet, Ghost, Coin
    float location;
    bool coinRun;  // the advance is the drawn run length × 0.01
    float advance; // otherwise this
    int minPlaced, maxPlaced;
};

struct AdvanceTest : ::testing::TestWithParam<AdvanceCase> {};

TEST_P(AdvanceTest, EachKindPlacesItsGroupAndReturnsItsAdvance) {
    const AdvanceCase c = GetParam();
    ElementsScene s;
    s.ground(0, 30);
    s.build();
    s.setWeights({0, 0, 0, 0, 0}); // coin companions: the first obstacle, a single-lane one
    for (int round = 0; round < 8; ++round) {
        s.park();
        engine::Random replay = s.e.random();
        replay.range(0, 3);
        const float expected = c.coinRun ? static_cast<float>(replay.range(3, 7)) * 0.01f : c.advance;
        EXPECT_FLOAT_EQ(s.gen->generateElements(c.element, c.location, false), expected);
        // A group can have up to 8 obstacles but this pool has 5 instances, and a reused one
        // counts once, so the count may be below the group size.
        const int placed = static_cast<int>(s.placed(c.element).size());
        EXPECT_GE(placed, c.minPlaced);
        EXPECT_LE(placed, c.maxPlaced);
        for (const glm::vec3& p : s.placed(c.element)) EXPECT_GE(p.x, kPatch + c.location * kPatch - 0.5f);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, AdvanceTest,
                         ::testing::Values(AdvanceCase{"SingleLaneGroup", 0, 0.4f, false, 0.15f, 1, 8},
                                           AdvanceCase{"MultiLaneObstacle", 1, 0.4f, false, 0.05f, 1, 1},
                                           AdvanceCase{"CoinRun", 4, 0.4f, true, 0, 3, 6},
                                           AdvanceCase{"CoinRunCutAtTheEnd", 4, 0.97f, true, 0, 3, 3},
                                           AdvanceCase{"PowerupAsAGroup", 2, 0.4f, false, 0.4f, 0, 0},
                                           AdvanceCase{"PowerupAtTheStart", 3, 0.0f, false, 0.0f, 0, 0}),
                         [](const ::testing::TestParamInfo<AdvanceCase>& info) {
                             // GoogleTest builds the full test name from this string, so it must
                             // be unique within the suite and free of spaces.
                             return std::string(info.param.name);
                         });

TEST(ElementsGeneratorCSTest, NothingPlacedMovesTheLocationToTwiceItself) {
    ElementsScene s;
    s.obstacle("Nothing", ElementType::Null, 1);
    s.build();
    s.park();
    // Because the advance equals the location, a loop adding it goes from 0.3 to 0.6, but from 0
    // it stays at 0 until another kind is picked.
    EXPECT_FLOAT_EQ(s.gen->generateElements(0, 0.3f, true), 0.3f);
    EXPECT_FLOAT_EQ(s.gen->generateElements(0, 0.0f, false), 0.0f);
    EXPECT_FLOAT_EQ(s.gen->generateElements(1, 0.45f, false), 0.45f) << "a power-up as a group";
    EXPECT_EQ(s.placedCount(), 0);
}

TEST(ElementsGeneratorCSTest, AForcedPowerupAsFirstGroupPlacesNothingAndBlocksTheRest) {
    ElementsScene s;
    s.build();
    s.setWeights({1, 1, 5, 5, 1});
    s.park();
    // Three passes without a power-up trigger the forced pick. The pick itself raises
    // bPowerupPlaced, so later picks exclude power-ups although generateElements put none on the
    // road.
    s.gen->iLastPowerupGenerated = 3;
    s.gen->bPowerupPlaced = false;
    const int first = s.gen->getRandomElement();
    ASSERT_TRUE(first == 2 || first == 3);
    EXPECT_FLOAT_EQ(s.gen->generateElements(first, 0.0f, false), 0.0f);
    EXPECT_EQ(s.placedCount(), 0);
    // Imitates a filling pass. It ends because, with power-ups barred, the picks are obstacles and
    // coins, which advance by at least 0.03.
    float location = 0;
    while (location < 0.99f) location += s.gen->generateElements(s.gen->getRandomElement(), location, false);
    EXPECT_TRUE(s.placed(2).empty());
    EXPECT_TRUE(s.placed(3).empty());
}

TEST(ElementsGeneratorCSTest, PoolReuseMovesTheOldestInstance) {
    ElementsScene s;
    s.build();
    s.park();
    auto& pool = s.pool(0);
    ASSERT_EQ(pool.size(), 5u);
    // Five placements at x = 100 to 500 use up the pool and bring the slot index back to 0, so the
    // sixth takes the instance that stood at 100.
    for (int i = 0; i < 5; ++i)
        s.gen->instantiateElement(0, {100.0f * static_cast<float>(i + 1), 0, 0}, 0, {0, 1, 0});
    EXPECT_EQ(s.gen->elements[0].iTemplateHandleIndex, 0);
    s.gen->instantiateElement(0, {999, 0, 15}, 0, {0, 1, 0});
    EXPECT_EQ(pool[0]->position(), glm::vec3(999, 0, 15)) << "the first placed moved";
    EXPECT_EQ(pool[1]->position(), glm::vec3(200, 0, 0));
    EXPECT_EQ(s.gen->elements[0].iTemplateHandleIndex, 1);
    // Out of range: nothing moves.
    s.gen->instantiateElement(-1, {1, 1, 1}, 0, {0, 1, 0});
    // iTotalCount is one past the last entry, the closest invalid index above the range.
    s.gen->instantiateElement(s.gen->iTotalCount, {1, 1, 1}, 0, {0, 1, 0});
    EXPECT_EQ(s.placedCount(), 5);
}

TEST(ElementsGeneratorCSTest, APlacedPickupIsReactivatedAndReset) {
    ElementsScene s;
    s.build();
    auto& instance = *s.pool(2)[0];
    auto* pickup = instance.gameObject().getComponent<lanechase::PowerupScriptCS>();
    // The instance is put by hand into a used state, 1 and inactive. Placement has to undo both,
    // or a reused slot would stay inactive on the road.
    pickup->PUState = 1;
    instance.gameObject().setActive(false);
    // Fixes the slot, so that the placement takes this very instance.
    s.gen->elements[2].iTemplateHandleIndex = 0;
    s.gen->instantiateElement(2, {10, 0, 0}, 0, {0, 1, 0});
    EXPECT_TRUE(instance.gameObject().activeSelf());
    EXPECT_EQ(pickup->PUState, 0);
}

TEST(ElementsGeneratorCSTest, EachNewPatchIsFilledOneGroupPerPhysicsTick) {
    ElementsScene s;
    // Frequency 10 makes the pool large enough for twenty placements without reuse, so
    // placedCount() equals the number of groups.
    s.obstacle("Wide", ElementType::MultiLaneObstacle, 10);
    s.build();
    s.setWeights({1, 0, 0, 0});
    s.park();
    EXPECT_TRUE(s.gen->bGenerateElements);
    // This frame clears the request flag, counts the pass and starts the routine; placing begins
    // with the next frame.
    s.e.frame(0.02f);
    EXPECT_FALSE(s.gen->bGenerateElements);
    EXPECT_EQ(s.gen->iLastPowerupGenerated, 1);
    EXPECT_EQ(s.placedCount(), 0) << "the pass waits a tick";
    // One frame of 0.02 is one physics tick here, and a road-wide obstacle advances the location
    // by 0.05, so the patch takes 20 ticks.
    for (int tick = 1; tick <= 20; ++tick) {
        s.e.frame(0.02f);
        EXPECT_EQ(s.placedCount(), tick);
    }
    for (int tick = 0; tick < 10; ++tick) s.e.frame(0.02f);
    EXPECT_EQ(s.placedCount(), 20) << "locations 0, 0.05 ... 0.95";
    EXPECT_EQ(s.gen->runningRoutines(), 0);
    for (const glm::vec3& p : s.placed(0)) EXPECT_GE(p.x, kPatch - 0.5f);
    // A new patch requests another pass, which shows in the pass counter on the next frame.
    s.patches->createNewPatch();
    s.e.frame(0.02f);
    EXPECT_EQ(s.gen->iLastPowerupGenerated, 2);
}

// The game binary, headless and launched with `seed`: where the first pooled instance of every
// element kind is, sampled every 100 frames.
std::vector<std::string> watchedPlacements(unsigned seed) {
    namespace fs = std::filesystem;
    // Process id and seed keep runs that happen at the same time apart. Two runs with one seed
    // share this path, so it is deleted after each run and the second starts without data from the
    // first.
    const fs::path data = fs::temp_directory_path() /
                          ("lanechase-elements-" + std::to_string(::getpid()) + "-" + std::to_string(seed));
    std::string cmd = std::string(LANECHASE_BINARY) +
                      " --headless --launch --frames 1000 --watch-every 100 --seed " + std::to_string(seed) +
                      " --data-dir " + data.string();
    // The double quotes keep the shell from interpreting the parentheses in "(Clone)".
    for (const char* name : {"ObstacleLowBarrier", "ObstacleOverheadBar", "ObstacleTallBlock",
                             "ObstacleRoadBarrier", "PowerupMagnet", "PowerupGhost", "Coin"})
        cmd += std::string(" --watch \"PFHandlesGroup/") + name + "(Clone):transform.position\"";
    // Standard error is dropped, so that only standard output is read and parsed.
    cmd += " 2>/dev/null";
    std::vector<std::string> samples;
    std::string text;
    // If the process cannot be started, the result stays empty and the caller's check on the
    // number of samples fails. pclose waits for the end and gives 0 for a normal exit with status
    // 0.
    if (FILE* p = popen(cmd.c_str(), "r")) {
        std::array<char, 4096> buf{};
        while (std::size_t n = fread(buf.data(), 1, buf.size(), p)) text.append(buf.data(), n);
        EXPECT_EQ(pclose(p), 0) << text;
    }
    fs::remove_all(data);
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // Samples are JSON objects, one to a line; other output is skipped.
        if (line.empty() || line.front() != '{') continue;
        nlohmann::json j = nlohmann::json::parse(line);
        // Time is removed so that samples compare by position alone. The library keeps object keys
        // sorted, so equal samples dump to equal strings.
        j.erase("time");
        for (const auto& [key, value] : j.items())
            EXPECT_FALSE(value.is_null()) << key << " is not in the scene";
        samples.push_back(j.dump());
    }
    return samples;
}

TEST(ElementsGeneratorCSTest, TheSameSeedPlacesTheSameElementsAndAnotherSeedOthers) {
    const auto first = watchedPlacements(42);
    const auto again = watchedPlacements(42);
    const auto other = watchedPlacements(43);
    // 1000 frames sampled every 100 give 10 lines. This has to be an ASSERT, because first.back()
    // below needs a non-empty vector.
    ASSERT_EQ(first.size(), 10u);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
    // The instances were placed on the road, not left where the pools were built.
    const nlohmann::json last = nlohmann::json::parse(first.back());
    // Index 0 of a position is x. Parked instances have x = -1000, so a positive x means placed.
    // Five of the seven watched kinds are enough, since a run need not have placed every kind.
    int onRoad = 0;
    for (const auto& [key, value] : last.items())
        if (value.is_array()) onRoad += value[0].get<float>() > 0 ? 1 : 0;
    EXPECT_GE(onRoad, 5) << first.back();
}

} // namespace
