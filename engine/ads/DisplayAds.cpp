/*
 * Keeps the application id and creates the rewarded video on first request.
 */
#include "engine/ads/DisplayAds.h"
#include "engine/ads/RewardBasedVideoAd.h"

namespace engine {

DisplayAds::DisplayAds(AdNetwork& network) : network_(network) {}

// Defined here because unique_ptr needs the complete RewardBasedVideoAd to delete it.
DisplayAds::~DisplayAds() = default;

void DisplayAds::initialize(std::string_view appId) {
    appId_ = appId;
    initialized_ = true;
}

RewardBasedVideoAd& DisplayAds::rewardBasedVideo() {
    if (!rewardBasedVideo_) rewardBasedVideo_ = std::make_unique<RewardBasedVideoAd>(*this);
    return *rewardBasedVideo_;
}

} // namespace engine
