/*
 * Passes the ad unit to the shared base, which enrols the banner.
 */
#include "engine/ads/BannerView.h"

namespace engine {

BannerView::BannerView(DisplayAds& ads, std::string adUnitId, AdSize size, AdPosition position)
    : DisplayAd(ads, std::move(adUnitId)), size_(size), position_(position) {}

} // namespace engine
