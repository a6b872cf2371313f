#include "engine/ads/InterstitialAd.h"
#include "engine/ads/AdNetwork.h"

namespace engine {

namespace {
void call(const std::function<void()>& f) {
    if (f) f();
}
} // namespace

InterstitialAd::InterstitialAd(DisplayAds& ads, std::string adUnitId) : DisplayAd(ads, std::move(adUnitId)) {}

void InterstitialAd::loadAd(const AdRequest& request) {
    if (!destroyed_) load(request);
}

bool InterstitialAd::show() {
    if (destroyed_ || !isLoaded() || !network().openFullScreen(FullScreenAd::Interstitial, id()))
        return false;
    markShown();
    return true;
}

void InterstitialAd::deliver(DisplayAdEvent event, const std::string& message, const Reward&) {
    if (destroyed_) return;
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
    case DisplayAdEvent::Closed:
        call(onAdClosed);
        break;
    case DisplayAdEvent::LeavingApplication:
        call(onAdLeavingApplication);
        break;
    case DisplayAdEvent::Started:
    case DisplayAdEvent::Rewarded:
        break;
    }
}

} // namespace engine
