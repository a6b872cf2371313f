// The set pieces and zones met in a whole run of the game's own scene: the randomizer lays the
// patches and the rider runs on a road cleared of obstacles until it reaches them.
#include "app/GameApp.h"
#include "app/Options.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/LightSource.h"
#include "game/run/InGameScriptCS.h"
#include "game/setpieces/CsLayersSet.h"
#include "game/setpieces/CsLightParameters.h"
#include "game/setpieces/CsLightSwitch.h"
#include "game/track/ElementsGeneratorCS.h"
#include "game/track/PatchesRandomizerCS.h"
#include "game/track/PitsMainControllerCS.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Counts the calls a zone's volume makes, as its layer and light switches hear them.
class HallCallCounter : public engine::Component {
    ENGINE_COMPONENT(HallCallCounter)
public:
    int calls = 0;
    void awake() override {
        defineMethod("OnTriggerCall", [this] { ++calls; });
    }
};

struct SetPiecesInARunTest : ::testing::Test {
    engine::Engine e;
    fs::path data;
    engine::GameObject* player = nullptr;
    lanechase::InGameScriptCS* run = nullptr;
    lanechase::PitsMainControllerCS* pits = nullptr;
    lanechase::PatchesRandomizerCS* randomizer = nullptr;

    void TearDown() override { fs::remove_all(data); }

    // The launched game whose every patch after the first random one is `patch`; the seed makes
    // the first one that patch too, so the rider meets it about 17 s into the run.
    void launchTowards(std::string_view patch, unsigned seed) {
        e.log().setSink(nullptr);
        data = fs::temp_directory_path() /
               ("lanechase-setpieces-run-" + std::to_string(::getpid()) + "-" + std::string(patch));
        lanechase::Options o;
        o.headless = true;
        o.dataDir = data.string();
        o.seed = seed;
        lanechase::configureEngine(e, o, fs::path(LANECHASE_SOURCE_DIR) / "content");
        e.loadFirstScene();
        e.frame(kFrame);
        player = e.scene().find("Player");
        ASSERT_NE(player, nullptr);
        run = player->getComponent<lanechase::InGameScriptCS>();
        pits = player->getComponent<lanechase::PitsMainControllerCS>();
        randomizer = player->getComponent<lanechase::PatchesRandomizerCS>();
        ASSERT_NE(run, nullptr);
        ASSERT_NE(pits, nullptr);
        ASSERT_NE(randomizer, nullptr);
        auto& pool = randomizer->patchesTemplates;
        const auto tmpl = std::ranges::find_if(
            pool, [patch](const engine::GameObject* t) { return t && t->name() == patch; });
        ASSERT_NE(tmpl, pool.end()) << patch;
        engine::GameObject* only = *tmpl;
        pool = {only};
        // Nothing on the road: the rider runs on in its lane however long it takes.
        if (auto* generator = player->getComponent<lanechase::ElementsGeneratorCS>())
            generator->setEnabled(false);
        if (engine::GameObject* elements = e.scene().find("PFHandlesGroup")) elements->setActive(false);
        run->launchGame();
    }
    bool riderDown() const { return run->isEnergyZero() || pits->isFallingInPit(); }
    // The patch of that template the rider is on or is about to enter.
    engine::GameObject* patchAhead(std::string_view patch) const {
        for (engine::GameObject* p : {randomizer->getCurrentPatch(), randomizer->getNextPatch()})
            if (p && p->name().starts_with(patch)) return p;
        return nullptr;
    }
    // Plays frames until `done` holds, the rider goes down or `seconds` of game time have passed.
    bool playUntil(float seconds, const std::function<bool()>& done) {
        const float end = e.time().time + seconds;
        while (e.time().time < end && !riderDown()) {
            e.frame(kFrame);
            if (done()) return true;
        }
        return false;
    }
};

TEST_F(SetPiecesInARunTest, TheBridgeAheadCollapsesIntoDustAndTheRiderRunsOnThroughIt) {
    ASSERT_NO_FATAL_FAILURE(launchTowards("PatchBridge", 2));
    engine::GameObject* bridge = nullptr;
    engine::GameObject* dust = nullptr;
    ASSERT_TRUE(playUntil(60, [&] {
        if (engine::GameObject* patch = patchAhead("PatchBridge"); patch && !bridge) {
            bridge = patch->findChild("SetPieces/BridgeCollapse/Bridge");
            dust = patch->findChild("SetPieces/BridgeCollapse/Dust");
        }
        return bridge && !bridge->activeSelf();
    })) << "the bridge never came down";
    ASSERT_NE(dust, nullptr);
    EXPECT_TRUE(dust->activeSelf());
    const float bridgeX = bridge->transform().position().x;
    const float ahead = bridgeX - player->transform().position().x;
    EXPECT_GT(ahead, 100) << "it falls in sight of the rider";
    EXPECT_LT(ahead, 200);

    const float collapsed = e.time().time;
    EXPECT_TRUE(playUntil(10, [&] { return !dust->activeSelf(); }));
    EXPECT_NEAR(e.time().time - collapsed, 3.0f, 2 * kFrame);
    EXPECT_FALSE(bridge->activeSelf()) << "it stays down";
    EXPECT_GT(player->transform().position().x, bridgeX) << "the rider ran on through the dust";
    EXPECT_FALSE(riderDown());
}

TEST_F(SetPiecesInARunTest, EnteringTheFirstHallSwitchesTheZoneOnceAndItsLampsFadeInOverASecond) {
    ASSERT_NO_FATAL_FAILURE(launchTowards("PatchCastle", 19));
    engine::GameObject* camera = e.scene().find("Main Camera");
    ASSERT_NE(camera, nullptr);
    auto* layers = camera->getComponent<lanechase::CsLayersSet>();
    ASSERT_NE(layers, nullptr);
    engine::GameObject* front = e.scene().find("PlayerFrontCollider");
    ASSERT_NE(front, nullptr);

    engine::GameObject* castle = nullptr;
    ASSERT_TRUE(playUntil(60, [&] {
        castle = patchAhead("PatchCastle");
        return castle && castle->transform().position().x - front->transform().position().x < 300;
    })) << "the rider never neared the castle";
    engine::GameObject* hall = castle->findChild("Zones/ZoneHallFirst");
    engine::GameObject* lampObject = castle->findChild("Lights/Hall1Lights/Hall1Lamp_0");
    ASSERT_NE(hall, nullptr);
    ASSERT_NE(lampObject, nullptr);
    auto* fades = hall->getComponent<lanechase::CsLightSwitch>();
    auto* lamp = lampObject->getComponent<engine::LightSource>();
    auto* authored = lampObject->getComponent<lanechase::CsLightParameters>();
    ASSERT_NE(fades, nullptr);
    ASSERT_NE(lamp, nullptr);
    ASSERT_NE(authored, nullptr);

    auto& calls = hall->addComponent<HallCallCounter>();

    const float hallX = hall->transform().position().x;
    ASSERT_TRUE(playUntil(20, [&] { return calls.calls > 0; }));
    const auto* volume = hall->getComponent<engine::BoxCollider>();
    ASSERT_NE(volume, nullptr);
    // Within a physics tick's run of the volume's near face.
    EXPECT_NEAR(front->transform().position().x, hallX + volume->center.x - volume->size.x / 2, 6)
        << "the front probe entered";
    EXPECT_EQ(layers->currentSet, lanechase::LayersSet::INSIDE_CUSTLE_FIRST_PART);
    EXPECT_FLOAT_EQ(camera->getComponent<engine::Camera>()->farClip, 500);

    const float entered = e.time().time;
    ASSERT_TRUE(playUntil(5, [&] { return fades->runningRoutines() == 0; }));
    EXPECT_NEAR(e.time().time - entered, 1.0f, 0.1f) << "the fade took about a second";
    EXPECT_TRUE(lamp->enabled());
    EXPECT_FLOAT_EQ(lamp->intensity, authored->intensity);
    // Every collider of the rider has passed the volume by now, the run-up's probe far behind
    // the front included; the zone changed once.
    playUntil(1, [] { return false; });
    EXPECT_GT(player->transform().position().x, hallX + 20) << "the probe at the rider's back is past it";
    EXPECT_EQ(calls.calls, 1);
    EXPECT_EQ(fades->runningRoutines(), 0);
    EXPECT_FLOAT_EQ(lamp->intensity, authored->intensity);
}

} // namespace
