#include "engine/ads/BannerView.h"

namespace engine {

namespace {
void call(const std::function<void()>& f) {
    if (f) f();
}
} // namespace

BannerView::BannerView(DisplayAds& ads, std::string adUnitId, AdSize size, AdPosition position)
    : DisplayAd(ads, std::move(adUnitId)), size_(size), position_(position) {}

void BannerView::deliver(DisplayAdEvent event, const std::string& message, const Reward&) {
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
