#pragma once
#include "engine/ads/DisplayAd.h"

#include <functional>

namespace engine {

// The display-ads network's single rewarded video: loaded for an ad unit, shown as a countdown, and
// rewarding the viewer who watches it to the end.
class RewardBasedVideoAd : public DisplayAd {
public:
    explicit RewardBasedVideoAd(DisplayAds& ads);

    void loadAd(const AdRequest& request, std::string adUnitId);
    bool show();
    // Drops every listener (their owner is going away).
    void clearHandlers();

    std::function<void()> onAdLoaded;
    std::function<void(const std::string& message)> onAdFailedToLoad;
    std::function<void()> onAdOpening;
    std::function<void()> onAdStarted;
    std::function<void(const Reward& reward)> onAdRewarded;
    std::function<void()> onAdClosed;
    std::function<void()> onAdLeavingApplication;

private:
    void deliver(DisplayAdEvent event, const std::string& message, const Reward& reward) override;
};

} // namespace engine
