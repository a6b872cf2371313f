#pragma once
#include "engine/ads/DisplayAd.h"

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

    std::function<void()> onAdStarted;
    std::function<void(const Reward& reward)> onAdRewarded;

private:
    void deliverVideoEvent(DisplayAdEvent event, const Reward& reward) override;
};

} // namespace engine
