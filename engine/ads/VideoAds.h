#pragma once
#include "engine/ads/AdTypes.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class AdNetwork;

// The video-ads interface: initialise with a game identifier, ask whether a placement is ready, show
// it and hear on a later frame how it ended (finished, skipped, failed).
class VideoAds {
public:
    using ResultHandler = std::function<void(ShowResult)>;
    static constexpr std::string_view defaultPlacement = "video";

    explicit VideoAds(AdNetwork& network) : network_(network) {}
    VideoAds(const VideoAds&) = delete;
    VideoAds& operator=(const VideoAds&) = delete;

    void initialize(std::string_view gameId, bool testMode);
    bool isInitialized() const { return initialized_; }
    const std::string& gameId() const { return gameId_; }
    bool testMode() const { return testMode_; }
    int initializeCount() const { return initializeCount_; }

    // Initialised with a game identifier, something to serve, and no video on the screen.
    bool isReady(std::string_view placement = defaultPlacement) const;
    // Plays the placement; the handler (if any) hears the result on the main loop. A show that is
    // not ready fails at once (on the next frame).
    void show(std::string_view placement = defaultPlacement, ResultHandler handler = {});
    // The handler's owner is going away: a video on the screen ends unheard.
    void forgetResultHandler() { handler_ = nullptr; }
    const std::string& lastPlacement() const { return lastPlacement_; }
    int showCount() const { return showCount_; }

private:
    friend class AdNetwork;
    void deliver(ShowResult result);

    AdNetwork& network_;
    std::string gameId_;
    bool initialized_ = false;
    bool testMode_ = false;
    int initializeCount_ = 0;
    int showCount_ = 0;
    std::string lastPlacement_;
    ResultHandler handler_;
};

} // namespace engine
