#pragma once
#include "engine/ads/AdRequest.h"
#include "engine/ads/AdTypes.h"

#include <functional>
#include <string>

namespace engine {

class AdNetwork;
class DisplayAds;

// What banners, interstitials and the rewarded video share: an ad unit, a load that answers on a
// later frame, and events delivered on the main loop. An ad enrols with the network while it lives,
// so events for an ad that was destroyed in the meantime are dropped, never delivered to it.
class DisplayAd {
public:
    DisplayAd(DisplayAds& ads, std::string adUnitId);
    DisplayAd(const DisplayAd&) = delete;
    DisplayAd& operator=(const DisplayAd&) = delete;
    virtual ~DisplayAd();

    const std::string& adUnitId() const { return adUnitId_; }
    bool isLoaded() const { return loaded_; }
    // The request of the last load, as the caller built it.
    const AdRequest& lastRequest() const { return lastRequest_; }
    int loadCount() const { return loadCount_; }
    int id() const { return id_; }

    // Listeners every kind of ad has; events are dropped once the ad is destroyed.
    std::function<void()> onAdLoaded;
    std::function<void(const std::string& message)> onAdFailedToLoad;
    std::function<void()> onAdOpening;
    std::function<void()> onAdClosed;
    std::function<void()> onAdLeavingApplication;

protected:
    void load(const AdRequest& request);
    AdNetwork& network() const { return network_; }
    void setAdUnitId(std::string id) { adUnitId_ = std::move(id); }
    void markShown() { loaded_ = false; }
    void destroy() { destroyed_ = true; }
    bool isDestroyed() const { return destroyed_; }
    // The events only a video has (its start and its reward); others ignore them.
    virtual void deliverVideoEvent(DisplayAdEvent, const Reward&) {}
    void clearListeners();

private:
    friend class AdNetwork;
    // One event arrives; the network has already updated the loaded state.
    void deliver(DisplayAdEvent event, const std::string& message, const Reward& reward);

    AdNetwork& network_;
    std::string adUnitId_;
    AdRequest lastRequest_;
    int id_ = 0;
    int loadCount_ = 0;
    bool loaded_ = false;
    bool destroyed_ = false;
};

} // namespace engine
