/*
 * Checks how ads load, show, end and report by stepping a small engine frame by frame. Net builds
 * an engine with an ad network and a GUI. A test then initialises the display side or the video
 * side, sets its handlers, asks for a load or a show, and runs frames until the answer arrives.
 * Handlers write into local lists, flags or counters, so the order and number of events can be
 * checked too. Load answers and video results come during a later frame, not inside the call, so
 * frames must run before they are checked.
 */
#include "engine/ads/AdNetwork.h"
#include "engine/ads/BannerView.h"
#include "engine/ads/InterstitialAd.h"
#include "engine/ads/RewardBasedVideoAd.h"
#include "engine/core/Engine.h"
#include "engine/gui/GuiSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60;

// Holds one engine and its ad network for a test. Tests that loop over cases build a fresh one
// each time, so initialisation and shown ads do not carry over from case to case.
struct Net {
    engine::Engine e;
    // Not owned: the engine takes the network over in the constructor, so this pointer is good
    // only as long as e lives.
    engine::AdNetwork* net = nullptr;

    explicit Net(engine::AdOutcome outcome = engine::AdOutcome::Natural) {
        e.log().setSink(nullptr);
        engine::AdNetworkSettings s;
        s.outcome = outcome;
        // At 60 frames a second a video left alone takes 120 frames, and a fixed outcome arrives
        // after 30. The frame counts in the tests are chosen around these two numbers.
        s.videoSeconds = 2;
        s.fixedResultSeconds = 0.5f;
        // The cast gives access to the network's own calls through the reference that addSystem
        // returns.
        net = &static_cast<engine::AdNetwork&>(e.addSystem(std::make_unique<engine::AdNetwork>(e, s)));
        engine::guiSystem(e);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) e.frame(kFrame);
    }
    // A press and release at a top-left GUI point, as a finger would.
    void tapGui(float x, float yFromTop) {
        // Pointer positions count up from the bottom of the screen while GUI points count down
        // from the top, so y is flipped. On a screen 600 high, 60 from the top becomes 540.
        const glm::vec2 p{x, static_cast<float>(e.app().screen.height) - yFromTop};
        e.input().pointerDown(p);
        // The press gets a frame of its own, so that press and release are not both handed over
        // before the GUI has run.
        frames(1);
        e.input().pointerUp(p);
        frames(1);
    }
};

TEST(AdNetworkTest, OutcomeNamesParseAndUnknownOnesAreRefused) {
    struct Case {
        const char* text;
        std::optional<engine::AdOutcome> outcome;
    };
    // Matching is exact, including case: "finish" is a known name, while "Finish" gives nullopt
    // just like the unknown "later".
    const Case cases[] = {{"", engine::AdOutcome::Natural},
                          {"finish", engine::AdOutcome::Finish},
                          {"skip", engine::AdOutcome::Skip},
                          {"fail", engine::AdOutcome::Fail},
                          {"unavailable", engine::AdOutcome::Unavailable},
                          {"Finish", std::nullopt},
                          {"later", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(engine::parseAdOutcome(c.text), c.outcome) << c.text;
}

TEST(AdNetworkTest, ABannerLoadsOnALaterFrameAndIsDrawnUntilDestroyed) {
    Net n;
    n.net->displayAds().initialize("app");
    std::vector<std::string> heard;
    // The view is tied to the display side of this network, which is why visibleBanners on the
    // network can count it below.
    engine::BannerView banner(n.net->displayAds(), "unit-b", engine::AdSize::banner(),
                              engine::AdPosition::TopLeft);
    banner.onAdLoaded = [&] { heard.push_back("loaded"); };
    engine::AdRequest request;
    request.addKeyword("game").setGender(engine::AdGender::Male);
    banner.loadAd(request);
    EXPECT_FALSE(banner.isLoaded()) << "the answer comes on the main loop, not inside the call";
    EXPECT_TRUE(heard.empty());
    n.frames(1);
    EXPECT_TRUE(banner.isLoaded());
    // Comparing the whole list also fails if the event is delivered twice.
    EXPECT_EQ(heard, std::vector<std::string>{"loaded"});
    EXPECT_EQ(banner.lastRequest().keywords(), std::vector<std::string>{"game"});
    EXPECT_EQ(n.net->visibleBanners(), 1);
    banner.destroy();
    // No frame runs between destroy and this check, so the banner must stop counting at once.
    EXPECT_EQ(n.net->visibleBanners(), 0);
}

TEST(AdNetworkTest, LoadsFailWithAReasonWhenNothingCanBeServed) {
    // Each case breaks one thing only: no initialisation, a bad unit, or an outcome that offers no
    // ad. The expected message shows which check refused the load.
    struct Case {
        engine::AdOutcome outcome;
        bool initialise;
        const char* unit;
        const char* message;
    };
    const Case cases[] = {{engine::AdOutcome::Natural, false, "u", "The ad network is not initialised."},
                          {engine::AdOutcome::Natural, true, "", "Invalid ad unit identifier."},
                          {engine::AdOutcome::Unavailable, true, "u", "No fill."}};
    for (const Case& c : cases) {
        Net n(c.outcome);
        if (c.initialise) n.net->displayAds().initialize("app");
        engine::InterstitialAd ad(n.net->displayAds(), c.unit);
        // Starts empty, so a failure handler that is not called also fails the message comparison
        // below.
        std::string failure;
        bool loaded = false;
        ad.onAdFailedToLoad = [&](const std::string& m) { failure = m; };
        ad.onAdLoaded = [&] { loaded = true; };
        ad.loadAd({});
        // One frame is enough for an answer in the banner test; the second leaves room for a
        // wrong, late loaded event to show up.
        n.frames(2);
        EXPECT_FALSE(loaded);
        EXPECT_FALSE(ad.isLoaded());
        EXPECT_EQ(failure, c.message);
        EXPECT_FALSE(ad.show()) << "an ad that failed to load cannot be shown";
    }
}

TEST(AdNetworkTest, EventsForAnAdDestroyedBeforeDeliveryAreDropped) {
    Net n;
    n.net->displayAds().initialize("app");
    // Lives outside the inner block, so a late handler call could still be counted after the ad is
    // gone.
    int calls = 0;
    {
        auto ad = std::make_unique<engine::InterstitialAd>(n.net->displayAds(), "u");
        ad->onAdLoaded = [&] { ++calls; };
        // The answer is still pending when the block ends and destroys the ad, because no frame
        // runs in between.
        ad->loadAd({});
    }
    n.frames(2); // under ASan a delivery to the freed ad would be caught here
    EXPECT_EQ(calls, 0);
}

TEST(AdNetworkTest, AnInterstitialShowsOnceAndItsCloseButtonEndsIt) {
    Net n;
    n.net->displayAds().initialize("app");
    engine::InterstitialAd ad(n.net->displayAds(), "u");
    std::vector<std::string> heard;
    ad.onAdOpening = [&] { heard.push_back("opening"); };
    ad.onAdClosed = [&] { heard.push_back("closed"); };
    ad.loadAd({});
    n.frames(1);
    ASSERT_TRUE(ad.isLoaded());
    EXPECT_TRUE(ad.show());
    EXPECT_FALSE(ad.isLoaded()) << "an interstitial is used up by its show";
    // A second show needs a new load, even while the first show is still on screen.
    EXPECT_FALSE(ad.show());
    // 120 frames are 2 s, well past the 0.5 s after which a fixed outcome would have ended the ad.
    // With the Natural outcome only the button closes it.
    n.frames(120);
    EXPECT_EQ(n.net->fullScreen(), engine::FullScreenAd::Interstitial) << "it stays until closed";
    EXPECT_EQ(heard, std::vector<std::string>{"opening"});
    const float w = static_cast<float>(n.e.app().screen.width);
    // The tap is placed in units of a twentieth of the shorter screen side. On an 800 by 600
    // screen a unit is 30, and the tap lands at x 710, 60 from the top.
    const float unit = std::min(w, static_cast<float>(n.e.app().screen.height)) / 20;
    n.tapGui(w - unit * 3, unit * 2); // the Close button at the top right
    // One more frame after the release leaves time for the closed event to be delivered.
    n.frames(1);
    EXPECT_EQ(n.net->fullScreen(), engine::FullScreenAd::None);
    EXPECT_EQ(heard, (std::vector<std::string>{"opening", "closed"}));
}

// Nobody taps here: a fixed outcome replaces the button and ends the ad once fixedResultSeconds
// have passed.
TEST(AdNetworkTest, WithAFixedOutcomeTheInterstitialClosesByItself) {
    Net n(engine::AdOutcome::Finish);
    n.net->displayAds().initialize("app");
    engine::InterstitialAd ad(n.net->displayAds(), "u");
    bool closed = false;
    ad.onAdClosed = [&] { closed = true; };
    ad.loadAd({});
    n.frames(1);
    ASSERT_TRUE(ad.show());
    n.frames(40); // 0.67 s > 0.5 s
    EXPECT_TRUE(closed);
    EXPECT_FALSE(n.net->fullScreenShowing());
}

// Each path of a shown video: left to play, skipped with the button, or fixed by the settings.
TEST(AdNetworkTest, AVideoReportsHowItEndedOnALaterFrame) {
    struct Case {
        engine::AdOutcome outcome;
        bool pressSkip;
        engine::ShowResult expected;
        int framesAtMost;
    };
    // The limits are the expected length plus ten frames of slack: 120 + 10 for a full video and
    // 30 + 10 for a fixed outcome. In the third case the button is pressed, yet the result must
    // still be Finished, so a fixed outcome wins over the viewer.
    const Case cases[] = {
        {engine::AdOutcome::Natural, false, engine::ShowResult::Finished, 130},
        {engine::AdOutcome::Natural, true, engine::ShowResult::Skipped, 10},
        {engine::AdOutcome::Finish, true, engine::ShowResult::Finished, 40},
        {engine::AdOutcome::Skip, false, engine::ShowResult::Skipped, 40},
        {engine::AdOutcome::Fail, false, engine::ShowResult::Failed, 40},
    };
    for (const Case& c : cases) {
        Net n(c.outcome);
        engine::VideoAds& video = n.net->videoAds();
        EXPECT_FALSE(video.isReady("rewardedVideo")) << "not before initialisation";
        video.initialize("game-1", false);
        ASSERT_TRUE(video.isReady("rewardedVideo"));
        std::vector<engine::ShowResult> results;
        video.show("rewardedVideo", [&](engine::ShowResult r) { results.push_back(r); });
        EXPECT_TRUE(results.empty()) << "never inside show";
        EXPECT_FALSE(video.isReady("rewardedVideo")) << "one video at a time";
        if (c.pressSkip) {
            const float w = static_cast<float>(n.e.app().screen.width);
            const float h = static_cast<float>(n.e.app().screen.height);
            const float unit = std::min(w, h) / 20;
            // The skip button is aimed at near the bottom right, 3.5 units from the right edge and
            // 3 units up. On an 800 by 600 screen that is x 695, 510 from the top.
            n.tapGui(w - unit * 3.5f, h - unit * 3);
        }
        // Counting starts after the tap, whose own two frames are not included.
        int frames = 0;
        // The cap of 400 frames turns a result that never comes into a failed size check instead
        // of an endless loop.
        while (results.empty() && frames < 400) {
            n.frames(1);
            ++frames;
        }
        ASSERT_EQ(results.size(), 1u) << static_cast<int>(c.outcome);
        EXPECT_EQ(results[0], c.expected) << static_cast<int>(c.outcome);
        EXPECT_LE(frames, c.framesAtMost) << static_cast<int>(c.outcome);
        // After a skip the result must still be pending when the tap's frames are over, hence more
        // than 0. Without a tap, even the 30 frames of a fixed outcome lie above 25.
        EXPECT_GT(frames, c.pressSkip ? 0 : 25) << "a video plays for a while before it ends";
        // Extra frames give a repeated report the chance to appear before the count is checked
        // again.
        n.frames(10);
        EXPECT_EQ(results.size(), 1u) << "reported once";
        EXPECT_TRUE(video.isReady("rewardedVideo"));
    }
}

// Initialising succeeds even though no ad is on offer, so isInitialized and isReady must be asked
// separately. A show in this state still answers its handler, with Failed, and does so on the next
// frame.
TEST(AdNetworkTest, NothingIsReadyWhenUnavailableAndAShowAnywayFails) {
    Net n(engine::AdOutcome::Unavailable);
    engine::VideoAds& video = n.net->videoAds();
    video.initialize("game-1", true);
    EXPECT_TRUE(video.isInitialized());
    EXPECT_TRUE(video.testMode());
    EXPECT_FALSE(video.isReady());
    EXPECT_FALSE(video.isReady("rewardedVideo"));
    std::optional<engine::ShowResult> result;
    video.show("rewardedVideo", [&](engine::ShowResult r) { result = r; });
    EXPECT_FALSE(result.has_value());
    n.frames(1);
    EXPECT_EQ(result, engine::ShowResult::Failed);
    EXPECT_FALSE(n.net->fullScreenShowing());
}

TEST(AdNetworkTest, AForgottenHandlerHearsNothing) {
    Net n(engine::AdOutcome::Finish);
    n.net->videoAds().initialize("g", false);
    bool heard = false;
    n.net->videoAds().show("rewardedVideo", [&](engine::ShowResult) { heard = true; });
    n.net->videoAds().forgetResultHandler();
    // 60 frames are 1 s, twice the time a fixed outcome needs. The ad itself still runs out and
    // leaves the screen; only the report is dropped.
    n.frames(60);
    EXPECT_FALSE(heard);
    EXPECT_FALSE(n.net->fullScreenShowing());
}

// Runs the same video twice, once to its end and once dismissed. Opening, started and closed come
// in both runs, and the reward comes only in the full one, before closed.
TEST(AdNetworkTest, TheRewardedDisplayVideoRewardsOnlyAViewerWhoWatchedToTheEnd) {
    for (const bool skip : {false, true}) {
        Net n;
        n.net->displayAds().initialize("app");
        engine::RewardBasedVideoAd& video = n.net->displayAds().rewardBasedVideo();
        EXPECT_EQ(&video, &n.net->displayAds().rewardBasedVideo()) << "a single object";
        std::vector<std::string> heard;
        engine::Reward got;
        video.onAdOpening = [&] { heard.push_back("opening"); };
        video.onAdStarted = [&] { heard.push_back("started"); };
        video.onAdRewarded = [&](const engine::Reward& r) {
            heard.push_back("rewarded");
            got = r;
        };
        video.onAdClosed = [&] { heard.push_back("closed"); };
        video.loadAd({}, "unit-r");
        n.frames(1);
        ASSERT_TRUE(video.show());
        // Dismissed before a single frame has run, so the viewer has watched nothing.
        if (skip) n.net->dismissFullScreen();
        // 130 frames are about 2.17 s, just past the 2 s video. After a dismissal two frames are
        // enough to deliver the events.
        n.frames(skip ? 2 : 130);
        if (skip) {
            EXPECT_EQ(heard, (std::vector<std::string>{"opening", "started", "closed"}));
        } else {
            EXPECT_EQ(heard, (std::vector<std::string>{"opening", "started", "rewarded", "closed"}));
            // Net sets no reward in the settings, so the type and amount checked here are the
            // defaults.
            EXPECT_EQ(got.type, "coins");
            EXPECT_EQ(got.amount, 10);
        }
        // The video object belongs to the network, while its handlers hold references to heard and
        // got, which are destroyed first. Clearing them keeps the network from holding handlers
        // that point at dead locals.
        video.clearHandlers();
    }
}

TEST(AdNetworkTest, TheCountdownRunsOnUnscaledTime) {
    Net n;
    n.e.time().timeScale = 0; // the game is frozen behind the ad
    n.net->videoAds().initialize("g", false);
    std::optional<engine::ShowResult> result;
    n.net->videoAds().show("rewardedVideo", [&](engine::ShowResult r) { result = r; });
    n.frames(60);
    // 60 frames of 1/60 s take 1 s off the 2 s video. The tolerance of 0.05 s allows for about
    // three frames of drift.
    EXPECT_NEAR(n.net->secondsLeft(), 1.0f, 0.05f);
    // Brings the total to 130 frames, about 2.17 s, so the video has ended although scaled time
    // never moved.
    n.frames(70);
    EXPECT_EQ(result, engine::ShowResult::Finished);
}

} // namespace
