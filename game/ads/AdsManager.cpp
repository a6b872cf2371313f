/*
 * Connects the scene to two ad services reached through one network object: display ads (banner,
 * interstitial and a borrowed rewarded video) and video ads. awake() publishes the component as
 * _instance, registers ShowBanner by name, attaches the rewarded video's callbacks and only then
 * issues the first requests, which rely on those steps. The interstitial and video show methods
 * present an ad only if it is ready. The outcome of a rewarded video from the video service comes
 * back through HandleShowResult(), which chooses the reward from ControllerScriptCS::_adStatus.
 * onDestroy() detaches the callbacks that the network would otherwise keep.
 */
#include "game/ads/AdsManager.h"
#include "engine/ads/AdNetwork.h"
#include "engine/core/Engine.h"
#include "engine/store/SettingsStore.h"
#include "game/runner/ControllerScriptCS.h"

#include <cstdio>

namespace lanechase {

namespace {
// Seconds between requestads() and the automatic banner.
constexpr float kBannerDelay = 3.0f;
// The readiness check and the show call must name the same placement, so both use this constant.
constexpr std::string_view kRewardedPlacement = "rewardedVideo";
} // namespace

void AdsManager::reflect(engine::Fields& f) {
    using engine::Access;
    f("DisplayAppID", DisplayAppID);
    f("BannerIDAndroid", BannerIDAndroid);
    f("IntestetialIDAndroid", IntestetialIDAndroid);
    f("RewardedvideoIDAndroid", RewardedvideoIDAndroid);
    f("VideoID", VideoID);
    f("AutoloadBanner", AutoloadBanner);
    f("DisplayTestAds", DisplayTestAds);
    f("VideoTestAds", VideoTestAds);
    f("bannerView", bannerView, Access::Private);
    f("interstitial", interstitial, Access::Private);
    f("rewardBasedVideo", rewardBasedVideo, Access::Private);
    f("_doubledReward", _doubledReward);
}

engine::AdNetwork& AdsManager::network() const {
    return engine::adNetwork(engine());
}

// Returns a reference to one of its arguments, so both strings must outlive the result; passing a
// temporary would leave callers with a dangling reference.
const std::string& AdsManager::displayUnit(const std::string& configured, const std::string& sample) const {
    return DisplayTestAds ? sample : configured;
}

void AdsManager::awake() {
    _instance = this;
    _doubledReward = false;
    // requestads() schedules the banner by this name, so the method is defined before that call.
    defineMethod("ShowBanner", [this] { ShowBanner(); });

    engine::AdNetwork& net = network();
    engine::DisplayAds& display = net.displayAds();
    display.setAppPauseOnBackground(true);
    // The display service is initialised before its rewarded video is fetched and before anything
    // is loaded from it.
    display.initialize(displayUnit(DisplayAppID, net.settings().sampleAppId));

    engine::RewardBasedVideoAd& video = display.rewardBasedVideo();
    // Borrowed, not owned: the object belongs to the network and stays alive after this component,
    // which is why onDestroy() has to clear the handlers set below.
    rewardBasedVideo.borrow(video);
    video.onAdLoaded = [this] { HandleRewardBasedVideoLoaded(); };
    video.onAdFailedToLoad = [this](const std::string& m) { HandleRewardBasedVideoFailedToLoad(m); };
    video.onAdOpening = [this] { HandleRewardBasedVideoOpened(); };
    video.onAdStarted = [this] { HandleRewardBasedVideoStarted(); };
    video.onAdRewarded = [this](const engine::Reward& r) { HandleRewardBasedVideoRewarded(r); };
    video.onAdClosed = [this] { HandleRewardBasedVideoClosed(); };
    video.onAdLeavingApplication = [this] { HandleRewardBasedVideoLeftApplication(); };

    // Comes last because RequestRewardBasedVideo() uses the borrowed handle without a null check,
    // and because load events should find their handlers in place.
    requestads();
}

void AdsManager::onDestroy() {
    // The network outlives the scene: nothing it delivers later may reach this component.
    if (rewardBasedVideo) rewardBasedVideo->clearHandlers();
    // The result callback given to show() captures this component. The lookup is tested for null,
    // so teardown also works when the network system is not found.
    if (auto* net = engine().findSystem<engine::AdNetwork>()) net->videoAds().forgetResultHandler();
    // Only the current holder clears the pointer; if another manager has already woken and taken
    // it over, that one stays reachable.
    if (_instance == this) _instance = nullptr;
}

void AdsManager::requestads() {
    if (AutoloadBanner) invoke("ShowBanner", kBannerDelay);
    RequestInterstitial();
    RequestRewardBasedVideo();
    RequestVideoAds();
}

// Gives the banner, the interstitial and the display rewarded video the same targeting, with a
// fresh request for each load. Gender and birth date are fixed constants, not data about the
// player.
engine::AdRequest AdsManager::CreateAdRequest() const {
    engine::AdRequest request;
    request.addTestDevice("SIMULATOR")
        .addTestDevice("0123456789ABCDEF0123456789ABCDEF")
        .addKeyword("game")
        .setGender(engine::AdGender::Male)
        .setBirthday({1985, 1, 1})
        .tagForChildDirectedTreatment(false)
        .addExtra("color_bg", "9B30FF");
    return request;
}

// Every call replaces the banner: the old one is destroyed first, so its replacement does not
// appear beside it. The new one takes its unit from displayUnit() and sits at the top left.
void AdsManager::ShowBanner() {
    engine::AdNetwork& net = network();
    const std::string& unit = displayUnit(BannerIDAndroid, net.settings().sampleBannerId);
    if (bannerView) bannerView->destroy();
    bannerView.own(std::make_unique<engine::BannerView>(net.displayAds(), unit, engine::AdSize::banner(),
                                                        engine::AdPosition::TopLeft));
    engine::BannerView& banner = *bannerView.get();
    // Handlers are attached before loadAd() so that no event of this load can be missed.
    banner.onAdLoaded = [this] { HandleAdLoaded(); };
    banner.onAdFailedToLoad = [this](const std::string& m) { HandleAdFailedToLoad(m); };
    banner.onAdOpening = [this] { HandleAdOpened(); };
    banner.onAdClosed = [this] { HandleAdClosed(); };
    banner.onAdLeavingApplication = [this] { HandleAdLeftApplication(); };
    banner.loadAd(CreateAdRequest());
}

void AdsManager::HideBanner() {
    // Without a banner there is nothing to take down.
    if (bannerView) bannerView->destroy();
}

// Does nothing while no manager is set, that is before awake() or after onDestroy(); loadbanner()
// behaves the same.
void AdsManager::Showbanner() {
    if (_instance) _instance->ShowBanner();
}

void AdsManager::loadbanner() {
    if (_instance) _instance->ShowBanner();
}

// Builds a new ad object for each request instead of reloading the old one, so the handlers have
// to be attached again each time.
void AdsManager::RequestInterstitial() {
    engine::AdNetwork& net = network();
    const std::string& unit = displayUnit(IntestetialIDAndroid, net.settings().sampleInterstitialId);
    if (interstitial) interstitial->destroy();
    interstitial.own(std::make_unique<engine::InterstitialAd>(net.displayAds(), unit));
    engine::InterstitialAd& ad = *interstitial.get();
    ad.onAdLoaded = [this] { HandleInterstitialLoaded(); };
    ad.onAdFailedToLoad = [this](const std::string& m) { HandleInterstitialFailedToLoad(m); };
    ad.onAdOpening = [this] { HandleInterstitialOpened(); };
    ad.onAdClosed = [this] { HandleInterstitialClosed(); };
    ad.onAdLeavingApplication = [this] { HandleInterstitialLeftApplication(); };
    ad.loadAd(CreateAdRequest());
}

void AdsManager::ShowInterstitial() {
    // An interstitial that has not finished loading is skipped, not queued: it will not pop up
    // later by itself.
    if (interstitial && interstitial->isLoaded()) interstitial->show();
    RequestInterstitial();
}

// Unlike the banner and interstitial, nothing is created here: the one borrowed object is loaded
// again and keeps the handlers from awake().
void AdsManager::RequestRewardBasedVideo() {
    const std::string& unit = displayUnit(RewardedvideoIDAndroid, network().settings().sampleRewardedVideoId);
    rewardBasedVideo->loadAd(CreateAdRequest(), unit);
}

void AdsManager::ShowRewardBasedVideo() {
    if (rewardBasedVideo && rewardBasedVideo->isLoaded())
        rewardBasedVideo->show();
    else
        debugLog("Reward based video ad is not ready yet");
}

void AdsManager::RequestVideoAds() {
    engine::VideoAds& video = network().videoAds();
    // The network outlives the scene, so a manager in a later scene can find the service already
    // initialised and must not start it twice.
    if (!video.isInitialized()) video.initialize(VideoID, false);
}

// When no video is ready this call shows nothing. It only makes sure the service is initialised,
// and the caller has to ask again.
void AdsManager::ShowvideoAds() {
    debugLog("Showing a video ad.");
    engine::VideoAds& video = network().videoAds();
    if (video.isReady())
        video.show();
    else
        RequestVideoAds();
}

void AdsManager::ShowVideoRewardedvideo() {
    engine::VideoAds& video = network().videoAds();
    if (video.isReady(kRewardedPlacement)) {
        // The result arrives later through this callback, so no reward may be given here.
        video.show(kRewardedPlacement, [this](engine::ShowResult r) { HandleShowResult(r); });
        debugLog("Showing the rewarded video.");
    } else {
        // The same value is stored when a shown video fails, so readers of this setting cannot
        // tell the two cases apart.
        engine().store().setInt("rewardvdo", 2);
        debugLog("The rewarded video is not ready.");
    }
}

void AdsManager::HandleShowResult(engine::ShowResult result) {
    // The context is read when the result arrives, not when the video was requested, so _adStatus
    // must keep its value until then. A finished video under any other context gives nothing.
    const std::string& context = ControllerScriptCS::_adStatus;
    ControllerScriptCS* runner = ControllerScriptCS::_share;
    engine::SettingsStore& store = engine().store();
    switch (result) {
    case engine::ShowResult::Finished:
        if (context == "InControl") {
            if (runner) runner->onAdRewardGivenEvent();
        } else if (context == "InGame") {
            // A balance of 150 becomes 300; a missing entry counts as 0 and stays 0.
            store.setInt("coins", 2 * store.getInt("coins", 0));
            // A reward the player watched for is flushed at once, not lost to a crash.
            store.save();
            _doubledReward = true;
        }
        break;
    case engine::ShowResult::Skipped:
        // Skipping matters only under "InControl", where the runner is told; under "InGame" the
        // coins simply stay as they are.
        if (context == "InControl" && runner) runner->OnRewardSkip();
        break;
    case engine::ShowResult::Failed:
        store.setInt("rewardvdo", 2);
        break;
    }
}

void AdsManager::HandleAdLoaded() {
    debugLog("HandleAdLoaded event received");
}
// The logged text says HandleFailedToReceiveAd, so searching a log for this method's name misses
// it.
void AdsManager::HandleAdFailedToLoad(const std::string& message) {
    debugLog("HandleFailedToReceiveAd event received with message: " + message);
}
void AdsManager::HandleAdOpened() {
    debugLog("HandleAdOpened event received");
}
void AdsManager::HandleAdClosed() {
    debugLog("HandleAdClosed event received");
}
void AdsManager::HandleAdLeftApplication() {
    debugLog("HandleAdLeftApplication event received");
}
void AdsManager::HandleInterstitialLoaded() {
    debugLog("HandleInterstitialLoaded event received");
}
void AdsManager::HandleInterstitialFailedToLoad(const std::string& message) {
    debugLog("HandleInterstitialFailedToLoad event received with message: " + message);
}
void AdsManager::HandleInterstitialOpened() {
    debugLog("HandleInterstitialOpened event received");
}
void AdsManager::HandleInterstitialClosed() {
    debugLog("HandleInterstitialClosed event received");
}
void AdsManager::HandleInterstitialLeftApplication() {
    debugLog("HandleInterstitialLeftApplication event received");
}
void AdsManager::HandleRewardBasedVideoLoaded() {
    debugLog("HandleRewardBasedVideoLoaded event received");
}
void AdsManager::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
    debugLog("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
}
void AdsManager::HandleRewardBasedVideoOpened() {
    debugLog("HandleRewardBasedVideoOpened event received");
}
void AdsManager::HandleRewardBasedVideoStarted() {
    debugLog("HandleRewardBasedVideoStarted event received");
}
// Grants nothing: rewards are given only in HandleShowResult(), which serves the other video
// service.
void AdsManager::HandleRewardBasedVideoRewarded(const engine::Reward& reward) {
    char amount[32];
    // %g drops trailing zeros, so 10.0 is logged as 10 and 2.5 as 2.5; its longest output fits
    // easily in 32 characters.
    std::snprintf(amount, sizeof amount, "%g", reward.amount);
    debugLog("HandleRewardBasedVideoRewarded event received for " + std::string(amount) + " " + reward.type);
}
void AdsManager::HandleRewardBasedVideoClosed() {
    debugLog("HandleRewardBasedVideoClosed event received");
}
void AdsManager::HandleRewardBasedVideoLeftApplication() {
    debugLog("HandleRewardBasedVideoLeftApplication event received");
}

} // namespace lanechase
