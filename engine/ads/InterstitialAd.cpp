/*
 * Shows a loaded interstitial, asking for the screen last so that an unloaded or destroyed ad
 * doesn't take it.
 */
#include "engine/ads/InterstitialAd.h"
#include "engine/ads/AdNetwork.h"

namespace engine {

InterstitialAd::InterstitialAd(DisplayAds& ads, std::string adUnitId) : DisplayAd(ads, std::move(adUnitId)) {}

void InterstitialAd::loadAd(const AdRequest& request) {
    if (!isDestroyed()) load(request);
}

bool InterstitialAd::show() {
    if (isDestroyed() || !isLoaded() || !network().openFullScreen(FullScreenAd::Interstitial, id()))
        return false;
    // Another show() returns false until a load succeeds.
    markShown();
    return true;
}

} // namespace engine
