/*
 * Loads and shows the rewarded video, and passes its two extra events, start and reward, to their
 * own listeners.
 */
#include "engine/ads/RewardBasedVideoAd.h"
#include "engine/ads/AdNetwork.h"

namespace engine {

// The ad unit stays empty until loadAd names one.
RewardBasedVideoAd::RewardBasedVideoAd(DisplayAds& ads) : DisplayAd(ads, {}) {}

void RewardBasedVideoAd::loadAd(const AdRequest& request, std::string adUnitId) {
    // Set before load, which hands this ad to the network straight away.
    setAdUnitId(std::move(adUnitId));
    load(request);
}

bool RewardBasedVideoAd::show() {
    if (!isLoaded() || !network().openFullScreen(FullScreenAd::RewardedDisplayVideo, id())) return false;
    markShown();
    return true;
}

void RewardBasedVideoAd::clearHandlers() {
    clearListeners();
    onAdStarted = nullptr;
    onAdRewarded = nullptr;
}

void RewardBasedVideoAd::deliverVideoEvent(DisplayAdEvent event, const Reward& reward) {
    if (event == DisplayAdEvent::Started) {
        if (onAdStarted) onAdStarted();
    } else if (event == DisplayAdEvent::Rewarded && onAdRewarded) {
        onAdRewarded(reward);
    }
}

} // namespace engine
