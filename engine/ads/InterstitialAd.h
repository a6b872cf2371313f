#pragma once
#include "engine/ads/DisplayAd.h"

namespace engine {

// A full-screen ad with a close button. Each object shows once: load it, show it when loaded, then
// make a new one for the next time.
class InterstitialAd : public DisplayAd {
public:
    InterstitialAd(DisplayAds& ads, std::string adUnitId);

    void loadAd(const AdRequest& request);
    // Puts it on the screen when loaded and nothing else is there; false otherwise.
    bool show();
    using DisplayAd::destroy;
    using DisplayAd::isDestroyed;
};

} // namespace engine
