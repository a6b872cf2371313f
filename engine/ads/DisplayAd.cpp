#include "engine/ads/DisplayAd.h"
#include "engine/ads/AdNetwork.h"
#include "engine/ads/DisplayAds.h"

namespace engine {

DisplayAd::DisplayAd(DisplayAds& ads, std::string adUnitId)
    : network_(ads.network()), adUnitId_(std::move(adUnitId)), id_(network_.enrol(*this)) {}

DisplayAd::~DisplayAd() {
    network_.withdraw(*this);
}

void DisplayAd::load(const AdRequest& request) {
    lastRequest_ = request;
    ++loadCount_;
    loaded_ = false;
    network_.answerLoad(*this);
}

} // namespace engine
