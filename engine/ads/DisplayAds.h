#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class AdNetwork;
class RewardBasedVideoAd;

// The display-ads interface: initialise with an application identifier, then create banners and
// interstitials for ad units (BannerView, InterstitialAd) and load the single rewarded video.
// Loads made before initialisation fail.
class DisplayAds {
public:
    explicit DisplayAds(AdNetwork& network);
    ~DisplayAds();
    DisplayAds(const DisplayAds&) = delete;
    DisplayAds& operator=(const DisplayAds&) = delete;

    void initialize(std::string_view appId);
    bool isInitialized() const { return initialized_; }
    const std::string& appId() const { return appId_; }
    // Whether the application pauses while an ad covers it (kept; the local network never leaves
    // the window).
    void setAppPauseOnBackground(bool on) { pauseOnBackground_ = on; }
    bool appPauseOnBackground() const { return pauseOnBackground_; }

    RewardBasedVideoAd& rewardBasedVideo();
    AdNetwork& network() const { return network_; }

private:
    AdNetwork& network_;
    std::string appId_;
    bool initialized_ = false;
    bool pauseOnBackground_ = false;
    std::unique_ptr<RewardBasedVideoAd> rewardBasedVideo_;
};

} // namespace engine
