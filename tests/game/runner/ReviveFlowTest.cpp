/*
 * Follows the revive offer from the rider's death to a resumed run or the game-over screen.
 * ReviveScene builds a running game with the offer, the coin panel, the shield and an ad network
 * whose result is chosen in advance. A test calls die() to bring up the offer, sends a button's
 * message with press(), and then ticks while it reads the panels, the price and the stored coins.
 * The offer can end through a watched video, a payment, a skip or its own timeout. press() needs
 * die() before it, as the buttons act on an offer that is showing.
 */
#include "engine/ads/AdNetwork.h"
#include "engine/physics/Collider.h"
#include "engine/render/TextMesh.h"
#include "engine/store/SettingsStore.h"
#include "engine/tween/TweenSystem.h"
#include "game/ads/AdsManager.h"
#include "game/runner/LifeGiven.h"
#include "game/runner/MoneyCanvas.h"
#include "tests/game/runner/RunnerScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using lanechase::ControllerScriptCS;
using runnertest::kTick;
using runnertest::RunnerScene;

namespace {

// The running game of RunnerScene with the revive offer, the not-enough-coins panel, the shield,
// the countdown text, the floor and an ad manager on a local network whose videos end as told.
struct ReviveScene {
    RunnerScene s;
    // The pointers below are borrowed: the engine and scene inside s own the objects, so they stay
    // valid only as long as s lives.
    engine::AdNetwork* net = nullptr;
    lanechase::LifeGiven* offer = nullptr;
    engine::TextMesh* timeText = nullptr;
    engine::GameObject* videoBtn = nullptr;
    engine::GameObject* money = nullptr;
    engine::GameObject* bubble = nullptr;
    engine::TextMesh* counter = nullptr;
    engine::TextMesh* price = nullptr;
    engine::Collider* floor = nullptr;
    int walls = 0;

    explicit ReviveScene(engine::AdOutcome outcome = engine::AdOutcome::Finish, int coins = 0) {
        engine::Engine& e = s.e;
        engine::AdNetworkSettings settings;
        settings.outcome = outcome;
        settings.fixedResultSeconds = 0.5f;
        // The engine takes ownership through the unique_ptr and hands back a reference, which is
        // kept here as a pointer of the concrete type.
        net = &static_cast<engine::AdNetwork&>(e.addSystem(std::make_unique<engine::AdNetwork>(e, settings)));
        // Stored before the launch, so that the run starts with this balance already in place.
        e.store().setInt("coins", coins);
        engine::Scene& scene = e.scene();
        scene.beginBatch(); // the manager is configured before it wakes, as a scene file does
        scene.createObject("AdsManager").addComponent<lanechase::AdsManager>().VideoID = "deploy-game";
        scene.endBatch();

        timeText = &s.saveMe->createChild("TimeText").addComponent<engine::TextMesh>();
        videoBtn = &s.saveMe->createChild("VideoButton");
        videoBtn->transform().setLocalScale({0.8f, 0.8f, 1});
        offer = &s.saveMe->addComponent<lanechase::LifeGiven>();
        offer->timeText = timeText;
        offer->giveLifeCanvas = s.saveMe;
        offer->videoBtn = videoBtn;

        money = &scene.createObject("MoneyCanvas");
        money->addComponent<lanechase::MoneyCanvas>();
        // The panel, the bubble and the floor start switched off, so finding one on later shows
        // that the revive flow did it.
        money->setActive(false);
        bubble = &scene.createObject("Bubble");
        bubble->setActive(false);
        counter = &scene.createObject("RespawnCounter").addComponent<engine::TextMesh>();
        price = &s.saveMe->createChild("Price").addComponent<engine::TextMesh>();
        engine::GameObject& ground = scene.createObject("floor");
        ground.setLayer(runnertest::kGroundLayer);
        floor = &ground.addComponent<engine::BoxCollider>();
        floor->setEnabled(false);

        // The runner is given its panels and texts before the launch, as it has to show and hide
        // them once the rider dies.
        ControllerScriptCS& r = *s.runner;
        r.moneyCanvas = money;
        r.bubble = bubble;
        r.respawnCounter = counter;
        r.diamondShow = price;
        s.launch();
        s.frames(50);
    }

    void frames(int n) { s.frames(n); }
    float now() { return s.e.time().time; }
    // Runs into a wall and waits for the death scene to begin (the offer is up).
    void die() {
        // The running number gives every wall its own name, since some tests die several times in
        // one scene.
        s.blockAhead("Wall" + std::to_string(++walls), 60);
        ASSERT_GT(s.framesUntil([&] { return s.run->isEnergyZero(); }, 300), 0);
        // The energy reaches zero one tick before the check for the offer, so this tick is needed
        // for it to appear. It also starts the countdown, which is why a fresh offer already reads
        // a tick less than 6.
        s.frames(1);
        ASSERT_TRUE(s.saveMe->activeSelf());
    }
    // Waits until the rider is back in control.
    int untilBack(int limit = 400) {
        // Both conditions are needed: energy alone does not mean that the rider can be steered
        // again.
        return s.framesUntil([&] { return !s.run->isEnergyZero() && s.runner->bControlsEnabled; }, limit);
    }
    void press(const char* method) { s.player->sendMessage(method); }
};

TEST(ReviveFlowTest, TheOfferCountsFiveToOneAndTimesOutIntoTheGameOverScreen) {
    ReviveScene r;
    r.die();
    const float shown = r.now();
    EXPECT_FLOAT_EQ(r.offer->endTimer, 6 - kTick) << "a fresh six seconds, less the first tick";
    EXPECT_TRUE(engine::tweens(r.s.e).isTweening(*r.videoBtn)) << "the video button pulses";
    // Starts with the text on show after the first tick, which is why the expected list opens with
    // "0" before the countdown proper.
    std::vector<std::string> texts{r.timeText->text};
    // The limit of 8 seconds ends the loop if the offer never closes; the time check below then
    // fails.
    while (r.s.saveMe->activeSelf() && r.now() - shown < 8) {
        r.frames(1);
        if (r.timeText->text != texts.back()) texts.push_back(r.timeText->text);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"0", "5", "4", "3", "2", "1"}));
    // The text shows whole seconds left, so just under 6 reads 5. The offer closes when about 1
    // second is left, and 6 - 1 gives the five seconds; no closing "0" is shown.
    EXPECT_NEAR(r.now() - shown, 5, 2 * kTick);
    EXPECT_FALSE(r.offer->showCanvas);
    EXPECT_FLOAT_EQ(r.offer->endTimer, 0);
    EXPECT_TRUE(r.s.menu->isInvoking("wait")) << "the game-over screen is on its way";
}

TEST(ReviveFlowTest, SkippingWhileTheOfferShowsThreeClosesItOnTheNextTick) {
    ReviveScene r;
    r.die();
    ASSERT_GT(r.s.framesUntil([&] { return r.timeText->text == "3"; }, 300), 0);
    // Skipping only marks the offer as finished. The canvas is still up right after the message
    // and goes away in the next tick.
    r.s.saveMe->sendMessage("SkipButton");
    EXPECT_TRUE(r.s.saveMe->activeSelf());
    r.frames(1);
    EXPECT_FALSE(r.s.saveMe->activeSelf());
    EXPECT_FALSE(r.offer->showCanvas);
    EXPECT_TRUE(r.s.menu->isInvoking("wait"));
}

TEST(ReviveFlowTest, AWatchedVideoRevivesBehindAnEightSecondShieldAfterThreeTwoOne) {
    ReviveScene r(engine::AdOutcome::Finish);
    r.die();
    r.press("ShowRewardedAd");
    EXPECT_EQ(ControllerScriptCS::_adStatus, "InControl");
    // The bubble appearing marks the moment of the revive, and the times below are measured from
    // it.
    ASSERT_GT(r.s.framesUntil([&] { return r.bubble->activeSelf(); }, 100), 0);
    const float revived = r.now();
    EXPECT_FALSE(r.s.saveMe->activeSelf());
    EXPECT_FALSE(r.s.run->bGameOver);
    EXPECT_FALSE(r.s.run->isGamePaused());
    EXPECT_TRUE(r.s.front->getComponent<engine::Collider>()->isTrigger) << "the probe passes through";
    EXPECT_TRUE(r.floor->enabled());
    ASSERT_NE(lanechase::MenuScriptCS::_share, nullptr);
    EXPECT_EQ(lanechase::MenuScriptCS::_share->iResumeGameState, 1);
    EXPECT_FALSE(r.s.menu->enabled());

    struct Step {
        std::string text;
        float at;
    };
    std::vector<Step> steps;
    while (r.now() - revived < 6) {
        r.frames(1);
        // Records a step only when the text changes, so each entry holds the time at which its
        // text first appeared.
        if (steps.empty() || r.counter->text != steps.back().text)
            steps.push_back({r.counter->text, r.now() - revived});
    }
    // The last four entries are compared, as the text on show at the start can come before the
    // "3". Stopping here with fewer than four also keeps the unsigned size() - 4 from wrapping
    // around.
    ASSERT_GE(steps.size(), 4u);
    // The steps are uneven: "3" stays for one second, "2" and "1" for two seconds each.
    const std::vector<std::pair<std::string, float>> expected{
        {"3", 0.1f}, {"2", 1.1f}, {"1", 3.1f}, {"", 5.1f}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(steps[steps.size() - 4 + i].text, expected[i].first);
        EXPECT_NEAR(steps[steps.size() - 4 + i].at, expected[i].second, 3 * kTick) << expected[i].first;
    }
    EXPECT_EQ(r.s.run->getCurrentEnergy(), 100);
    EXPECT_TRUE(r.s.runner->bControlsEnabled);
    EXPECT_FALSE(r.s.run->isGamePaused());
    EXPECT_EQ(r.s.enemy->iEnemyState, 2);
    EXPECT_EQ(r.s.runner->DiamondRange, 10) << "a video revive leaves the price";
    EXPECT_EQ(r.s.runner->givelifeCount, 0);

    // The shield outlasts the countdown by almost three seconds, 8 against 5.1. The extra tick
    // lets its end take effect before the checks.
    r.s.framesUntil([&] { return r.now() - revived >= 8 + kTick; });
    EXPECT_FALSE(r.bubble->activeSelf());
    EXPECT_FALSE(r.s.front->getComponent<engine::Collider>()->isTrigger);
    EXPECT_FALSE(r.floor->enabled());
}

TEST(ReviveFlowTest, ASkippedVideoShowsTheNotEnoughCoinsPanelWhoseOkLeadsToGameOver) {
    ReviveScene r(engine::AdOutcome::Skip);
    r.die();
    r.press("ShowRewardedAd");
    ASSERT_GT(r.s.framesUntil([&] { return r.money->activeSelf(); }, 100), 0);
    EXPECT_TRUE(r.s.e.log().contains("The ad was skipped before reaching the end."));
    EXPECT_FALSE(r.s.saveMe->activeSelf());
    EXPECT_TRUE(r.s.run->isEnergyZero()) << "no revive";
    // Sent to the player, this closes the panel, switches the player off and queues the game-over
    // screen. The panel's own "Okay", used further down, is checked only for closing it.
    r.press("OnOk_btn");
    EXPECT_FALSE(r.money->activeSelf());
    EXPECT_FALSE(r.s.player->activeSelf());
    EXPECT_TRUE(r.s.menu->enabled());
    EXPECT_TRUE(r.s.menu->isInvoking("wait"));
}

TEST(ReviveFlowTest, AVideoThatIsNotThereOrFailsChangesNothingAndTheOfferStillTimesOut) {
    for (const auto outcome : {engine::AdOutcome::Unavailable, engine::AdOutcome::Fail}) {
        ReviveScene r(outcome);
        r.die();
        const float shown = r.now();
        r.press("ShowRewardedAd");
        r.frames(40);
        EXPECT_TRUE(r.s.saveMe->activeSelf());
        EXPECT_FALSE(r.money->activeSelf());
        EXPECT_FALSE(r.bubble->activeSelf());
        // Both outcomes leave the same value of 2 in the store.
        EXPECT_EQ(r.s.e.store().getInt("rewardvdo", 0), 2);
        r.s.framesUntil([&] { return !r.s.saveMe->activeSelf(); }, 400);
        // The countdown is not restarted or held up by the failed video: the five seconds still
        // count from when the offer appeared.
        EXPECT_NEAR(r.now() - shown, 5, 2 * kTick);
        EXPECT_TRUE(r.s.run->isEnergyZero());
    }
}

TEST(ReviveFlowTest, PayingNeedsAtLeastThePrice) {
    struct Case {
        int coins;
        bool accepted;
    };
    // The price is 10, so 10 and 9 sit on either side of the limit: an exact match is accepted and
    // leaves 0 coins.
    for (const Case c : {Case{10, true}, Case{9, false}, Case{0, false}}) {
        ReviveScene r(engine::AdOutcome::Finish, c.coins);
        r.die();
        r.press("cutCoinsandContinue");
        // The checks follow the message without a tick between them, so the payment has to take
        // effect at once.
        EXPECT_FALSE(r.s.saveMe->activeSelf()) << c.coins;
        EXPECT_EQ(r.money->activeSelf(), !c.accepted) << c.coins;
        EXPECT_EQ(r.bubble->activeSelf(), c.accepted) << c.coins;
        EXPECT_EQ(r.s.e.log().contains("Insufficent coins............"), !c.accepted) << c.coins;
        // The fallback of -1 tells a missing entry from a stored balance of 0.
        EXPECT_EQ(r.s.e.store().getInt("coins", -1), c.accepted ? c.coins - 10 : c.coins) << c.coins;
        EXPECT_EQ(r.s.runner->DiamondRange, c.accepted ? 20 : 10) << c.coins;
        if (c.accepted) {
            EXPECT_FALSE(r.s.front->getComponent<engine::Collider>()->isTrigger)
                << "a paid revive has no shield";
            EXPECT_GT(r.untilBack(), 0);
        }
    }
}

TEST(ReviveFlowTest, PaidRevivesCostTenTwentyFortyEightyAndOneSixtyAndTheSixthIsRefused) {
    ReviveScene r(engine::AdOutcome::Finish, 1000);
    auto* coins = r.s.player->getComponent<lanechase::PowerupsMainControllerCS>();
    const std::vector<int> prices{10, 20, 40, 80, 160};
    int stored = 1000;
    for (std::size_t i = 0; i < prices.size(); ++i) {
        r.die();
        EXPECT_EQ(r.s.runner->DiamondRange, prices[i]);
        EXPECT_EQ(r.price->text, std::to_string(prices[i])) << "shown on the offer";
        // Read just before paying, so the check covers only the price itself and not the total the
        // run happens to hold.
        const int run = coins->getCurrencyUnits();
        r.press("cutCoinsandContinue");
        stored -= prices[i];
        EXPECT_EQ(coins->getCurrencyUnits(), run - prices[i]);
        EXPECT_EQ(r.s.e.store().getInt("coins", 0), stored);
        EXPECT_EQ(r.s.runner->givelifeCount, static_cast<int>(i) + 1);
        ASSERT_GT(r.untilBack(), 0) << "revive " << i + 1;
        r.frames(20);
    }
    r.die();
    r.press("cutCoinsandContinue");
    // The five prices add up to 310, which leaves 690 of the 1000 coins. Another doubling to 320
    // would still be covered, so the refusal comes from the number of revives.
    EXPECT_TRUE(r.money->activeSelf()) << "the sixth is refused even with coins left";
    EXPECT_EQ(r.s.e.store().getInt("coins", 0), stored);
    EXPECT_EQ(r.s.runner->givelifeCount, 5);
    r.money->sendMessage("Okay");
    EXPECT_FALSE(r.money->activeSelf());
}

TEST(ReviveFlowTest, ASecondDeathAfterAVideoReviveBringsAFreshOfferAtTheSamePrice) {
    ReviveScene r(engine::AdOutcome::Finish);
    r.die();
    r.press("ShowRewardedAd");
    ASSERT_GT(r.untilBack(), 0);
    // Under the shield the front probe is a trigger and passes through walls, so die() would never
    // see a hit before it ends.
    r.s.framesUntil([&] { return !r.bubble->activeSelf(); }, 400); // the shield is over
    r.die();
    EXPECT_TRUE(r.offer->showCanvas);
    // The offer object is the same one as in the first death, so this shows that its timer was set
    // back to 6.
    EXPECT_NEAR(r.offer->endTimer, 6, 2 * kTick + 1e-4f) << "a fresh countdown";
    EXPECT_EQ(r.s.runner->DiamondRange, 10);
}

} // namespace
