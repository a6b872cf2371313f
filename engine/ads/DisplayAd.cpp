/*
 * Ties an ad's lifetime to the network and turns network events into listener calls. The
 * constructor enrols the ad and the destructor withdraws it; in between, load hands the ad over
 * and the answer comes back through deliver.
 */
#include "engine/ads/DisplayAd.h"
#include "engine/ads/AdNetwork.h"
#include "engine/ads/DisplayAds.h"

namespace engine {

// Members initialise in declaration order, so network_ is bound before id_ calls enrol through it.
DisplayAd::DisplayAd(DisplayAds& ads, std::string adUnitId)
    : network_(ads.network()), adUnitId_(std::move(adUnitId)), id_(network_.enrol(*this)) {}

DisplayAd::~DisplayAd() {
    network_.withdraw(*this);
}

namespace {
void call(const std::function<void()>& f) {
    if (f) f();
}
} // namespace

void DisplayAd::deliver(DisplayAdEvent event, const std::string& message, const Reward& reward) {
    // destroy() only sets this flag; the ad stays enrolled until its destructor, so events can
    // still arrive here.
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
        deliverVideoEvent(event, reward);
        break;
    }
}

void DisplayAd::clearListeners() {
    onAdLoaded = nullptr;
    onAdFailedToLoad = nullptr;
    onAdOpening = nullptr;
    onAdClosed = nullptr;
    onAdLeavingApplication = nullptr;
}

void DisplayAd::load(const AdRequest& request) {
    lastRequest_ = request;
    ++loadCount_;
    // A reload gives up the earlier ad before the new answer is known.
    loaded_ = false;
    network_.answerLoad(*this);
}

} // namespace engine
