#include "engine/ads/RewardBasedVideoAd.h"
#include "engine/ads/AdNetwork.h"

namespace engine {

namespace {
void call(const std::function<void()>& f) {
    if (f) f();
}
} // namespace

RewardBasedVideoAd::RewardBasedVideoAd(DisplayAds& ads) : DisplayAd(ads, {}) {}

void RewardBasedVideoAd::loadAd(const AdRequest& request, std::string adUnitId) {
    setAdUnitId(std::move(adUnitId));
    load(request);
}

bool RewardBasedVideoAd::show() {
    if (!isLoaded() || !network().openFullScreen(FullScreenAd::RewardedDisplayVideo, id())) return false;
    markShown();
    return true;
}

void RewardBasedVideoAd::clearHandlers() {
    onAdLoaded = nullptr;
    onAdFailedToLoad = nullptr;
    onAdOpening = nullptr;
    onAdStarted = nullptr;
    onAdRewarded = nullptr;
    onAdClosed = nullptr;
    onAdLeavingApplication = nullptr;
}

void RewardBasedVideoAd::deliver(DisplayAdEvent event, const std::string& message, const Reward& reward) {
    switch (event) {
    case DisplayAdEvent::Loaded:
        call(onAdLoaded);
        break;
    case DisplayAdEvent::FailedToLoad:
        if (onAdFailedToLoad) onAdFailedToLoad(message);
        break;
    case DisplayAdEvent::Opening:
        call(onAdOpening);
        break;
    case DisplayAdEvent::Started:
        call(onAdStarted);
        break;
    case DisplayAdEvent::Rewarded:
        if (onAdRewarded) onAdRewarded(reward);
        break;
    case DisplayAdEvent::Closed:
        call(onAdClosed);
        break;
    case DisplayAdEvent::LeavingApplication:
        call(onAdLeavingApplication);
        break;
    }
}

} // namespace engine
