/*
 * Starts videos through the network and gives each result to the stored handler. A show that can't
 * start posts Failed to the network instead of calling the handler directly, so callers hear every
 * result the same way.
 */
#include "engine/ads/VideoAds.h"
#include "engine/ads/AdNetwork.h"

namespace engine {

void VideoAds::initialize(std::string_view gameId, bool testMode) {
    gameId_ = gameId;
    testMode_ = testMode;
    initialized_ = true;
    ++initializeCount_;
}

bool VideoAds::isReady(std::string_view placement) const {
    return initialized_ && !gameId_.empty() && !placement.empty() &&
           network_.settings().outcome != AdOutcome::Unavailable && !network_.fullScreenShowing();
}

void VideoAds::show(std::string_view placement, ResultHandler handler) {
    // Refused shows are counted and recorded too.
    ++showCount_;
    lastPlacement_ = placement;
    handler_ = std::move(handler);
    if (!isReady(placement) || !network_.openFullScreen(FullScreenAd::Video, 0))
        network_.postVideoResult(ShowResult::Failed);
}

void VideoAds::deliver(ShowResult result) {
    // Moved out first: the handler may show the next video.
    ResultHandler handler = std::move(handler_);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly before the
    // handler runs.
    handler_ = nullptr;
    if (handler) handler(result);
}

} // namespace engine
