#pragma once
#include "engine/ads/DisplayAd.h"

#include <functional>

namespace engine {

// A banner strip: created for an ad unit with a size and a place on the screen, drawn once loaded,
// gone when destroyed (or when the object is).
class BannerView : public DisplayAd {
public:
    BannerView(DisplayAds& ads, std::string adUnitId, AdSize size, AdPosition position);

    void loadAd(const AdRequest& request) { load(request); }
    // Takes the banner off the screen for good; later loads do nothing.
    void destroy() { destroyed_ = true; }
    bool isDestroyed() const { return destroyed_; }
    bool isVisible() const { return isLoaded() && !destroyed_; }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }

    std::function<void()> onAdLoaded;
    std::function<void(const std::string& message)> onAdFailedToLoad;
    std::function<void()> onAdOpening;
    std::function<void()> onAdClosed;
    std::function<void()> onAdLeavingApplication;

private:
    void deliver(DisplayAdEvent event, const std::string& message, const Reward& reward) override;

    AdSize size_;
    AdPosition position_;
    bool destroyed_ = false;
};

} // namespace engine
