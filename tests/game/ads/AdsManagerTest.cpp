/*
 * Runs the ads manager against a simulated ad network inside a headless engine, and checks what it
 * requests, shows, logs and writes to the store. Each test builds an AdsScene, whose chosen
 * outcome decides how the network answers, then calls the manager and steps frames until loads and
 * results have arrived. Results are read from the network's state, the captured log and the stored
 * values. The context for a rewarded video travels through the static
 * ControllerScriptCS::_adStatus, so a test must set it after building the scene, which clears it.
 */
#include "game/ads/AdsManager.h"
#include "engine/ads/AdNetwork.h"
#include "engine/app/EngineComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/gui/GuiSystem.h"
#include "engine/store/SettingsStore.h"
#include "game/ads/CallAds.h"
#include "game/common/GameComponents.h"
#include "game/runner/ControllerScriptCS.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

using lanechase::AdsManager;
using lanechase::ControllerScriptCS;

namespace {

// A frame is 20 ms, so frames(50) is one second of game time.
constexpr float kFrame = 1.0f / 50;

struct AdsScene {
    engine::Engine e;
    // All three pointers are borrowed: the engine owns the network system, and its scene owns the
    // object and the manager on it.
    engine::AdNetwork* net = nullptr;
    engine::GameObject* object = nullptr;
    AdsManager* ads = nullptr;

    explicit AdsScene(engine::AdOutcome outcome = engine::AdOutcome::Finish, bool testAds = false,
                      bool autoload = false) {
        e.log().setSink(nullptr);
        e.log().setCapture(true);
        engine::registerEngineComponents(e.registry());
        lanechase::registerGameComponents(e.registry());
        engine::AdNetworkSettings settings;
        settings.outcome = outcome;
        // A fixed result time of 0.2 s is 10 frames, so the tests that step 20 or 30 frames are
        // well past it.
        settings.fixedResultSeconds = 0.2f;
        // The network is added before the manager is created, because the manager sets up its ads
        // on it as soon as it wakes.
        net = &static_cast<engine::AdNetwork&>(e.addSystem(std::make_unique<engine::AdNetwork>(e, settings)));
        engine::guiSystem(e);
        engine::Scene& s = e.scene();
        // The batch holds back waking until endBatch. Without it the manager would wake inside
        // addComponent and prepare its ads before the identifiers below were set.
        s.beginBatch();
        object = &s.createObject("AdsManager");
        ads = &object->addComponent<AdsManager>();
        ads->DisplayAppID = "deploy-app";
        ads->BannerIDAndroid = "deploy-banner";
        ads->IntestetialIDAndroid = "deploy-interstitial";
        ads->RewardedvideoIDAndroid = "deploy-rewarded";
        ads->VideoID = "deploy-game";
        ads->DisplayTestAds = testAds;
        ads->VideoTestAds = true;
        ads->AutoloadBanner = autoload;
        s.endBatch();
        // The status is static and outlives the engine, so it is cleared here and again in the
        // destructor to keep one test's context out of the next.
        ControllerScriptCS::_adStatus.clear();
    }
    ~AdsScene() { ControllerScriptCS::_adStatus.clear(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) e.frame(kFrame);
    }
    // Matches a whole captured line exactly, not a part of one.
    bool logged(const std::string& line) const {
        const auto& lines = e.log().captured();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

TEST(AdsManagerTest, CreationPublishesTheManagerAndPreparesEveryAd) {
    AdsScene s;
    EXPECT_EQ(AdsManager::_instance, s.ads);
    EXPECT_FALSE(s.ads->_doubledReward);
    EXPECT_TRUE(s.net->displayAds().isInitialized());
    EXPECT_EQ(s.net->displayAds().appId(), "deploy-app");
    EXPECT_TRUE(s.net->displayAds().appPauseOnBackground());
    ASSERT_TRUE(s.ads->interstitial);
    EXPECT_EQ(s.ads->interstitial->adUnitId(), "deploy-interstitial");
    ASSERT_TRUE(s.ads->rewardBasedVideo);
    // The rewarded video is the network's own shared object, while interstitials are replaced by
    // new ones with new ids.
    EXPECT_EQ(s.ads->rewardBasedVideo.get(), &s.net->displayAds().rewardBasedVideo());
    EXPECT_EQ(s.ads->rewardBasedVideo->adUnitId(), "deploy-rewarded");
    EXPECT_FALSE(s.ads->bannerView) << "no banner without AutoloadBanner";
    const engine::VideoAds& video = s.net->videoAds();
    EXPECT_TRUE(video.isInitialized());
    EXPECT_EQ(video.gameId(), "deploy-game");
    EXPECT_FALSE(video.testMode()) << "the video ads always start live, whatever VideoTestAds says";

    // The requests were made during creation; a single frame is enough for their loads to be
    // delivered.
    s.frames(1);
    EXPECT_TRUE(s.ads->interstitial->isLoaded());
    EXPECT_TRUE(s.ads->rewardBasedVideo->isLoaded());
    EXPECT_TRUE(s.logged("HandleInterstitialLoaded event received"));
    EXPECT_TRUE(s.logged("HandleRewardBasedVideoLoaded event received"));
}

TEST(AdsManagerTest, EveryRequestCarriesTheSameTargeting) {
    AdsScene s;
    const engine::AdRequest& r = s.ads->interstitial->lastRequest();
    EXPECT_EQ(r.testDevices(), (std::vector<std::string>{"SIMULATOR", "0123456789ABCDEF0123456789ABCDEF"}));
    EXPECT_EQ(r.keywords(), std::vector<std::string>{"game"});
    EXPECT_EQ(static_cast<int>(r.gender()), 1);
    EXPECT_EQ(r.birthday(), (engine::AdDate{1985, 1, 1}));
    EXPECT_EQ(r.childDirected(), false);
    ASSERT_EQ(r.extras().size(), 1u);
    EXPECT_EQ(r.extras()[0].first, "color_bg");
    EXPECT_EQ(r.extras()[0].second, "9B30FF");
    // The rewarded video's request is compared with the interstitial's, so a keyword changed for
    // only one of them fails here.
    EXPECT_EQ(s.ads->rewardBasedVideo->lastRequest().keywords(), r.keywords());
}

TEST(AdsManagerTest, TestAdsUseTheNetworksSampleIdentifiersForDisplayAdsOnly) {
    AdsScene s(engine::AdOutcome::Finish, true);
    const engine::AdNetworkSettings& samples = s.net->settings();
    // No banner exists until it is asked for, whereas the interstitial and the rewarded video were
    // already requested at creation.
    s.ads->ShowBanner();
    EXPECT_EQ(s.net->displayAds().appId(), samples.sampleAppId);
    EXPECT_EQ(s.ads->bannerView->adUnitId(), samples.sampleBannerId);
    EXPECT_EQ(s.ads->interstitial->adUnitId(), samples.sampleInterstitialId);
    EXPECT_EQ(s.ads->rewardBasedVideo->adUnitId(), samples.sampleRewardedVideoId);
    EXPECT_EQ(s.net->videoAds().gameId(), "deploy-game");
}

TEST(AdsManagerTest, AnAutoloadedBannerComesThreeSecondsAfterStart) {
    AdsScene s(engine::AdOutcome::Finish, false, true);
    s.frames(145); // 2.9 s
    EXPECT_FALSE(s.ads->bannerView);
    // The two steps bracket the delay: 145 frames end at 2.9 s and 155 at 3.1 s. The banner exists
    // by then, and the two further frames below give it time to load and become visible.
    s.frames(10);
    ASSERT_TRUE(s.ads->bannerView);
    EXPECT_EQ(s.ads->bannerView->adUnitId(), "deploy-banner");
    EXPECT_EQ(s.ads->bannerView->position(), engine::AdPosition::TopLeft);
    EXPECT_EQ(s.ads->bannerView->size().width, engine::AdSize::banner().width);
    s.frames(2);
    EXPECT_EQ(s.net->visibleBanners(), 1);
    EXPECT_TRUE(s.logged("HandleAdLoaded event received"));
}

TEST(AdsManagerTest, ShowingTheBannerTwiceLeavesOneAndHidingTakesItDown) {
    AdsScene s;
    s.ads->HideBanner(); // nothing to hide yet
    s.ads->ShowBanner();
    s.frames(1);
    // The second call has to replace the first banner; if it only added another, two would be
    // visible.
    s.ads->ShowBanner();
    s.frames(1);
    EXPECT_EQ(s.net->visibleBanners(), 1);
    s.ads->HideBanner();
    EXPECT_EQ(s.net->visibleBanners(), 0);
}

TEST(AdsManagerTest, AnInterstitialIsShownWhenLoadedAndReplacedAfterEveryAttempt) {
    AdsScene s;
    // Ids grow with each new interstitial, so a larger id proves the ad was replaced even though
    // the field is the same.
    const int first = s.ads->interstitial->id();
    s.ads->ShowInterstitial(); // not loaded yet: nothing shows, but a new one is asked for
    EXPECT_FALSE(s.net->fullScreenShowing());
    EXPECT_GT(s.ads->interstitial->id(), first);
    s.frames(1);
    ASSERT_TRUE(s.ads->interstitial->isLoaded());
    const int shown = s.ads->interstitial->id();
    s.ads->ShowInterstitial();
    EXPECT_EQ(s.net->fullScreen(), engine::FullScreenAd::Interstitial);
    EXPECT_GT(s.ads->interstitial->id(), shown);
    // The field already holds the next ad, which has not loaded yet, while the network still shows
    // the previous one full screen.
    EXPECT_FALSE(s.ads->interstitial->isLoaded());
    s.frames(1);
    EXPECT_TRUE(s.ads->interstitial->isLoaded()) << "the next one is ready";
    EXPECT_FALSE(s.logged("HandleInterstitialOpened event received"))
        << "the shown interstitial was destroyed by the next request, so its events go unheard";
}

TEST(AdsManagerTest, LoadFailuresAreLoggedWithTheNetworksMessage) {
    AdsScene s(engine::AdOutcome::Unavailable);
    // The other two ads have already been requested at creation, so this call completes the set
    // and one frame brings all three failures.
    s.ads->ShowBanner();
    s.frames(1);
    EXPECT_TRUE(s.logged("HandleFailedToReceiveAd event received with message: No fill."));
    EXPECT_TRUE(s.logged("HandleInterstitialFailedToLoad event received with message: No fill."));
    EXPECT_TRUE(s.logged("HandleRewardBasedVideoFailedToLoad event received with message: No fill."));
    s.ads->ShowRewardBasedVideo();
    // Nothing has loaded, so the call only logs, and its message is the last line captured.
    EXPECT_EQ(s.e.log().captured().back(), "Reward based video ad is not ready yet");
}

TEST(AdsManagerTest, TheDisplayRewardedVideoLogsItsReward) {
    AdsScene s;
    s.frames(1);
    s.ads->ShowRewardBasedVideo();
    s.frames(30);
    EXPECT_TRUE(s.logged("HandleRewardBasedVideoOpened event received"));
    EXPECT_TRUE(s.logged("HandleRewardBasedVideoStarted event received"));
    EXPECT_TRUE(s.logged("HandleRewardBasedVideoRewarded event received for 10 coins"));
    EXPECT_TRUE(s.logged("HandleRewardBasedVideoClosed event received"));
}

// What a finished, skipped or failed rewarded video does to the store in each ad context; the
// revive paths ("InControl" with a runner) are in ReviveFlowTest.
TEST(AdsManagerTest, TheRewardedVideosResultIsAppliedByContext) {
    struct Case {
        engine::AdOutcome outcome;
        const char* context;
        int coins;
        bool doubled;
        // The value expected under the key "rewardvdo", where -1 is the default passed to getInt
        // and so means the key was never written.
        int rewardvdo;
    };
    // Every case starts with 7 coins. Only a finished video in the exact context "InGame" doubles
    // them to 14; "ingame" does not match. A skipped video changes nothing, while a failed or
    // unavailable one leaves the coins alone and stores 2.
    const Case cases[] = {
        {engine::AdOutcome::Finish, "InGame", 14, true, -1},
        {engine::AdOutcome::Finish, "", 7, false, -1},
        {engine::AdOutcome::Finish, "ingame", 7, false, -1},
        {engine::AdOutcome::Finish, "InControl", 7, false, -1}, // no runner in this scene
        {engine::AdOutcome::Skip, "InGame", 7, false, -1},
        {engine::AdOutcome::Fail, "InGame", 7, false, 2},
        {engine::AdOutcome::Fail, "InControl", 7, false, 2},
        {engine::AdOutcome::Unavailable, "InGame", 7, false, 2},
    };
    for (const Case& c : cases) {
        // A fresh scene for each case resets the store and _doubledReward, so no result carries
        // over to the next row.
        AdsScene s(c.outcome);
        s.e.store().setInt("coins", 7);
        ControllerScriptCS::_adStatus = c.context;
        s.ads->ShowVideoRewardedvideo();
        s.frames(20);
        const std::string what = std::to_string(static_cast<int>(c.outcome)) + " " + c.context;
        EXPECT_EQ(s.e.store().getInt("coins", 0), c.coins) << what;
        EXPECT_EQ(s.ads->_doubledReward, c.doubled) << what;
        EXPECT_EQ(s.e.store().getInt("rewardvdo", -1), c.rewardvdo) << what;
    }
}

TEST(AdsManagerTest, TwoWatchedDoubleCoinVideosQuadrupleTheCoins) {
    AdsScene s;
    s.e.store().setInt("coins", 5);
    ControllerScriptCS::_adStatus = "InGame";
    // Coins go from 5 to 10 to 20: _doubledReward is already true at the second video and does not
    // stop it from doubling again.
    for (int i = 0; i < 2; ++i) {
        s.ads->ShowVideoRewardedvideo();
        s.frames(20);
    }
    EXPECT_EQ(s.e.store().getInt("coins", 0), 20);
    EXPECT_TRUE(s.ads->_doubledReward);
    EXPECT_EQ(s.net->videoAds().lastPlacement(), "rewardedVideo");
}

TEST(AdsManagerTest, ThePlainVideoShowsWhenReadyAndOtherwiseStartsTheVideoAds) {
    AdsScene s(engine::AdOutcome::Unavailable);
    const int before = s.net->videoAds().initializeCount();
    s.ads->ShowvideoAds();
    EXPECT_EQ(s.net->videoAds().showCount(), 0);
    EXPECT_EQ(s.net->videoAds().initializeCount(), before) << "already initialised: nothing to start";
    // The settings are changed in place on the running network, so the same manager finds a video
    // ready on its next call without a new initialisation.
    s.net->settings().outcome = engine::AdOutcome::Finish;
    s.ads->ShowvideoAds();
    EXPECT_EQ(s.net->videoAds().showCount(), 1);
    EXPECT_EQ(s.net->videoAds().lastPlacement(), engine::VideoAds::defaultPlacement);
}

TEST(AdsManagerTest, SceneControlsReachTheManagerThroughCallAds) {
    AdsScene s;
    engine::GameObject& button = s.e.scene().createObject("AdButton");
    button.addComponent<lanechase::CallAds>();
    s.frames(1);
    // Messages are matched by name at run time, so these strings must keep the spelling CallAds
    // uses. The result of 1 shows that one handler received the message.
    EXPECT_EQ(button.sendMessage("ShowBaner"), 1);
    s.frames(1);
    EXPECT_EQ(s.net->visibleBanners(), 1);
    button.sendMessage("HideBaner");
    EXPECT_EQ(s.net->visibleBanners(), 0);
    button.sendMessage("ShowIntestetial");
    EXPECT_EQ(s.net->fullScreen(), engine::FullScreenAd::Interstitial);
    // Gives the interstitial 0.4 s to end, so that the video can take over the full screen.
    s.frames(20);
    button.sendMessage("Showvideo");
    EXPECT_EQ(s.net->fullScreen(), engine::FullScreenAd::Video);
}

TEST(AdsManagerTest, AManagerDestroyedWhileAVideoPlaysHearsNothingMore) {
    AdsScene s;
    s.e.store().setInt("coins", 3);
    ControllerScriptCS::_adStatus = "InGame";
    s.ads->ShowVideoRewardedvideo();
    // Destroys the manager after the video has started but before its result is due at 0.2 s.
    s.e.scene().destroy(*s.object);
    s.frames(30); // under ASan a delivery to the freed manager would be caught
    EXPECT_EQ(AdsManager::_instance, nullptr);
    // The result time has passed within the 30 frames, and a delivered reward would have made the
    // 3 coins 6.
    EXPECT_EQ(s.e.store().getInt("coins", 0), 3);
}

} // namespace
