#pragma once
#include "engine/ads/AdHandle.h"
#include "engine/ads/AdRequest.h"
#include "engine/ads/BannerView.h"
#include "engine/ads/InterstitialAd.h"
#include "engine/ads/RewardBasedVideoAd.h"
#include "engine/core/Component.h"

#include <string>

namespace engine {
class AdNetwork;
}

namespace lanechase {

// The single owner of advertising: banners, interstitials and the display-ads rewarded video on one
// ad interface, the rewarded and plain videos on the other, and what a watched video gives (a revive
// or doubled coins, after ControllerScriptCS::_adStatus). The account identifiers come from the scene.
class AdsManager : public engine::Component {
    ENGINE_COMPONENT(AdsManager)
public:
    std::string DisplayAppID;           // application identifier for the display ads
    std::string BannerIDAndroid;        // banner ad unit
    std::string IntestetialIDAndroid;   // interstitial ad unit
    std::string RewardedvideoIDAndroid; // the display ads' rewarded-video ad unit
    std::string VideoID;                // game identifier for the video ads
    bool AutoloadBanner = false;        // show a banner 3 s after start
    bool DisplayTestAds = false;        // display-ads requests use the network's sample identifiers
    bool VideoTestAds = false;          // read by nothing: the video ads always start in live mode
    engine::AdHandle<engine::BannerView> bannerView;       // the current banner; none before the first
    engine::AdHandle<engine::InterstitialAd> interstitial; // the current interstitial
    engine::AdHandle<engine::RewardBasedVideoAd> rewardBasedVideo; // the network's single rewarded video

    // The ad manager of the loaded scene; set in its first creation step.
    static inline AdsManager* _instance = nullptr;
    bool _doubledReward = false; // a double-coins video has been watched to the end

    void reflect(engine::Fields& f) override;
    void awake() override;
    void onDestroy() override;

    void ShowVideoRewardedvideo();
    void ShowInterstitial();
    void ShowBanner();
    void HideBanner();
    void ShowvideoAds();
    void ShowRewardBasedVideo();
    void HandleShowResult(engine::ShowResult result);
    // Both bring up a new banner through the scene's ad manager.
    static void Showbanner();
    static void loadbanner();

    void requestads();
    void RequestInterstitial();
    void RequestRewardBasedVideo();
    void RequestVideoAds();
    engine::AdRequest CreateAdRequest() const;

    // Display-ads events: each only logs.
    void HandleAdLoaded();
    void HandleAdFailedToLoad(const std::string& message);
    void HandleAdOpened();
    void HandleAdClosed();
    void HandleAdLeftApplication();
    void HandleInterstitialLoaded();
    void HandleInterstitialFailedToLoad(const std::string& message);
    void HandleInterstitialOpened();
    void HandleInterstitialClosed();
    void HandleInterstitialLeftApplication();
    void HandleRewardBasedVideoLoaded();
    void HandleRewardBasedVideoFailedToLoad(const std::string& message);
    void HandleRewardBasedVideoOpened();
    void HandleRewardBasedVideoStarted();
    void HandleRewardBasedVideoRewarded(const engine::Reward& reward);
    void HandleRewardBasedVideoClosed();
    void HandleRewardBasedVideoLeftApplication();

private:
    engine::AdNetwork& network() const;
    // The configured unit, or the network's sample one in test mode.
    const std::string& displayUnit(const std::string& configured, const std::string& sample) const;
};

} // namespace lanechase
