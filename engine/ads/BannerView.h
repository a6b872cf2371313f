#pragma once
#include "engine/ads/DisplayAd.h"

namespace engine {

// A banner strip: created for an ad unit with a size and a place on the screen, drawn once loaded,
// gone when destroyed (or when the object is).
class BannerView : public DisplayAd {
public:
    BannerView(DisplayAds& ads, std::string adUnitId, AdSize size, AdPosition position);

    void loadAd(const AdRequest& request) { load(request); }
    // Takes the banner off the screen for good; later loads do nothing.
    using DisplayAd::destroy;
    using DisplayAd::isDestroyed;
    bool isVisible() const { return isLoaded() && !isDestroyed(); }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }

private:
    AdSize size_;
    AdPosition position_;
};

} // namespace engine
