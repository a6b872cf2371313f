#pragma once
#include "engine/ads/DisplayAd.h"

#include <functional>

namespace engine {

// A full-screen ad with a close button. Each object shows once: load it, show it when loaded, then
// make a new one for the next time.
class InterstitialAd : public DisplayAd {
public:
    InterstitialAd(DisplayAds& ads, std::string adUnitId);

    void loadAd(const AdRequest& request);
    // Puts it on the screen when loaded and nothing else is there; false otherwise.
    bool show();
    void destroy() { destroyed_ = true; }
    bool isDestroyed() const { return destroyed_; }

    std::function<void()> onAdLoaded;
    std::function<void(const std::string& message)> onAdFailedToLoad;
    std::function<void()> onAdOpening;
    std::function<void()> onAdClosed;
    std::function<void()> onAdLeavingApplication;

private:
    void deliver(DisplayAdEvent event, const std::string& message, const Reward& reward) override;

    bool destroyed_ = false;
};

} // namespace engine
