/*
 * Plays the part of an ad network inside the engine, with no real ads. Display ads enrol here and
 * are addressed by id; load answers and full-screen events go into a queue instead of straight to
 * handlers. Once a frame, frameBegin closes a full-screen ad that was dismissed or has run out,
 * then delivers the queue. At most one full-screen ad shows at a time, held in `screen_`, and the
 * gui pass draws it together with the visible banners. The settings' outcome decides whether loads
 * fail and how full-screen ads end.
 */
#include "engine/ads/AdNetwork.h"
#include "engine/ads/BannerView.h"
#include "engine/ads/DisplayAd.h"
#include "engine/core/Engine.h"
#include "engine/gui/GuiSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

namespace {

// Capacity reserved up front to avoid allocating during play, not a limit: the vectors grow past
// it if needed.
constexpr std::size_t kQueueSize = 32;
const glm::vec4 kBannerColour{0.12f, 0.45f, 0.85f, 0.95f};
const glm::vec4 kCoverColour{0.05f, 0.06f, 0.1f, 0.96f};
const glm::vec4 kButtonColour{0.3f, 0.32f, 0.4f, 1};

// Scales by width alone, with y growing downwards. On a 1080 x 1920 screen the scale is 3, so a
// 320 x 50 banner becomes 960 x 150; at Bottom it sits at x = 60, y = 1770.
Rect bannerRect(AdSize size, AdPosition position, float screenW, float screenH) {
    // Density-independent pixels against a 360-pixel-wide reference screen.
    const float scale = screenW / 360.0f;
    const float w = static_cast<float>(size.width) * scale;
    const float h = static_cast<float>(size.height) * scale;
    const float midX = (screenW - w) / 2, bottom = screenH - h, midY = (screenH - h) / 2;
    switch (position) {
    case AdPosition::Top:
        return {midX, 0, w, h};
    case AdPosition::Bottom:
        return {midX, bottom, w, h};
    case AdPosition::TopLeft:
        return {0, 0, w, h};
    case AdPosition::TopRight:
        return {screenW - w, 0, w, h};
    case AdPosition::BottomLeft:
        return {0, bottom, w, h};
    case AdPosition::BottomRight:
        return {screenW - w, bottom, w, h};
    case AdPosition::Center:
        return {midX, midY, w, h};
    }
    return {0, 0, w, h};
}

} // namespace

AdNetwork::AdNetwork(Engine& engine, AdNetworkSettings settings)
    : engine_(engine), settings_(std::move(settings)), displayAds_(*this), videoAds_(*this) {
    ads_.reserve(kQueueSize);
    pending_.reserve(kQueueSize);
    delivering_.reserve(kQueueSize);
}

AdNetwork::~AdNetwork() = default;

// Uses unscaled time, so slowing or freezing the game's time scale does not hold up an ad's
// countdown.
float AdNetwork::now() const {
    return engine_.time().unscaledTime;
}

// Zero when nothing is showing, and infinite for an interstitial that waits to be closed.
float AdNetwork::secondsLeft() const {
    return fullScreenShowing() ? std::max(0.0f, screen_.endsAt - now()) : 0.0f;
}

int AdNetwork::visibleBanners() const {
    return static_cast<int>(std::count_if(ads_.begin(), ads_.end(), [](const DisplayAd* ad) {
        const auto* banner = dynamic_cast<const BannerView*>(ad);
        return banner && banner->isVisible();
    }));
}

// Stores a plain pointer and takes no ownership, so an ad must be withdrawn before it is
// destroyed. Ids must not be 0, which the queue uses for video results.
int AdNetwork::enrol(DisplayAd& ad) {
    ads_.push_back(&ad);
    return nextId_++;
}

// Events still queued for this ad need no clean-up: deliver finds no ad with their id and drops
// them.
void AdNetwork::withdraw(DisplayAd& ad) {
    std::erase(ads_, &ad);
}

// The result field is a filler here; deliver reads it just for id 0.
void AdNetwork::post(int adId, DisplayAdEvent event, std::string message) {
    pending_.push_back(Pending{adId, event, ShowResult::Finished, std::move(message)});
}

void AdNetwork::postVideoResult(ShowResult result) {
    pending_.push_back(Pending{0, DisplayAdEvent::Closed, result, {}});
}

// The first failing check picks the message, so an empty unit id on an uninitialised network
// reports the latter. Outcomes such as Skip or Fail still load, since they concern how a shown ad
// ends.
void AdNetwork::answerLoad(DisplayAd& ad) {
    if (!displayAds_.isInitialized())
        post(ad.id(), DisplayAdEvent::FailedToLoad, "The ad network is not initialised.");
    else if (ad.adUnitId().empty())
        post(ad.id(), DisplayAdEvent::FailedToLoad, "Invalid ad unit identifier.");
    else if (settings_.outcome == AdOutcome::Unavailable)
        post(ad.id(), DisplayAdEvent::FailedToLoad, "No fill.");
    else
        post(ad.id(), DisplayAdEvent::Loaded);
}

// Returns false and leaves the current ad alone if one is already showing. Any fixed outcome
// replaces the normal length with fixedResultSeconds, for interstitials too.
bool AdNetwork::openFullScreen(FullScreenAd kind, int adId) {
    if (fullScreenShowing()) return false;
    const bool fixed = settings_.outcome != AdOutcome::Natural;
    float seconds = fixed ? settings_.fixedResultSeconds : settings_.videoSeconds;
    // Left alone, an interstitial stays until it is closed.
    if (kind == FullScreenAd::Interstitial && !fixed) seconds = INFINITY;
    // Opened at 10 s with 5 s to run, an ad ends at 15. An infinite length gives an end that the
    // clock never reaches.
    screen_ = Screen{kind, adId, now() + seconds, false};
    // A plain video reports nothing but its final result, so it posts no opening event.
    if (kind != FullScreenAd::Video) post(adId, DisplayAdEvent::Opening);
    if (kind == FullScreenAd::RewardedDisplayVideo) post(adId, DisplayAdEvent::Started);
    return true;
}

void AdNetwork::closeFullScreen(bool timedOut) {
    // Copied because the kind and id are needed below, after the screen is cleared. With it
    // cleared, a handler reacting to the close can open another full-screen ad.
    const Screen shown = screen_;
    screen_ = Screen{};
    // A fixed outcome wins over what the viewer pressed; otherwise Skip (or Close) before the end
    // of the countdown skips.
    ShowResult result = timedOut ? ShowResult::Finished : ShowResult::Skipped;
    switch (settings_.outcome) {
    case AdOutcome::Finish:
        result = ShowResult::Finished;
        break;
    case AdOutcome::Skip:
        result = ShowResult::Skipped;
        break;
    case AdOutcome::Fail:
    case AdOutcome::Unavailable:
        result = ShowResult::Failed;
        break;
    case AdOutcome::Natural:
        break;
    }
    switch (shown.kind) {
    case FullScreenAd::Video:
        postVideoResult(result);
        break;
    case FullScreenAd::RewardedDisplayVideo:
        // Queued ahead of Closed, so the reward arrives before the ad is reported closed. A
        // skipped or failed ad posts Closed alone.
        if (result == ShowResult::Finished) post(shown.adId, DisplayAdEvent::Rewarded);
        post(shown.adId, DisplayAdEvent::Closed);
        break;
    case FullScreenAd::Interstitial:
        post(shown.adId, DisplayAdEvent::Closed);
        break;
    case FullScreenAd::None:
        break;
    }
}

void AdNetwork::frameBegin() {
    // Runs before the queue is swapped, so the closing events go out in this same call. If the ad
    // was dismissed and its time is also up, the dismissal wins and the natural result is Skipped.
    if (fullScreenShowing() && (screen_.dismissed || now() >= screen_.endsAt))
        closeFullScreen(!screen_.dismissed);
    // What the handlers post now arrives next frame.
    delivering_.swap(pending_);
    for (const Pending& p : delivering_) deliver(p);
    // Without this, the next swap would put the delivered events back in the pending queue.
    // Clearing keeps the capacity, so the two buffers are reused in turn.
    delivering_.clear();
}

void AdNetwork::deliver(const Pending& p) {
    if (p.adId == 0) {
        videoAds_.deliver(p.result);
        return;
    }
    // Looked up afresh for each event, because an earlier handler may have withdrawn the ad.
    const auto it =
        std::find_if(ads_.begin(), ads_.end(), [&p](const DisplayAd* ad) { return ad->id() == p.adId; });
    if (it == ads_.end()) return;
    DisplayAd& ad = **it;
    // The flag changes before the handlers run, so they see the new state.
    if (p.event == DisplayAdEvent::Loaded) ad.loaded_ = true;
    if (p.event == DisplayAdEvent::FailedToLoad) ad.loaded_ = false;
    ad.deliver(p.event, p.message, settings_.reward);
}

void AdNetwork::gui(GuiPass pass) {
    if (pass != GuiPass::Repaint) return;
    // Without a GUI nothing is drawn (and none may be added while the systems are being called).
    if (!gui_) gui_ = engine_.findSystem<GuiSystem>();
    if (!gui_) return;
    // Without a window nothing is shown; the banner strips take no input, so they are left out
    // then. Full-screen ads have buttons and are always laid out, so replays press them headless.
    if (gui_->windowAttached()) drawBanners(gui_->widgets());
    if (fullScreenShowing()) drawFullScreen(gui_->widgets());
}

void AdNetwork::drawBanners(Gui& g) {
    const auto w = static_cast<float>(engine_.app().screen.width);
    const auto h = static_cast<float>(engine_.app().screen.height);
    for (const DisplayAd* ad : ads_) {
        const auto* banner = dynamic_cast<const BannerView*>(ad);
        if (!banner || !banner->isVisible()) continue;
        const Rect r = bannerRect(banner->size(), banner->position(), w, h);
        g.box(r, "Advertisement",
              GuiStyle{r.height * 0.4f, {1, 1, 1, 1}, Align::centre, kBannerColour, false});
    }
}

void AdNetwork::drawFullScreen(Gui& g) {
    const auto w = static_cast<float>(engine_.app().screen.width);
    const auto h = static_cast<float>(engine_.app().screen.height);
    // One twentieth of the shorter side, so the layout works in portrait and landscape: 54 pixels
    // at 1080 x 1920, which makes the Close button 216 x 108.
    const float unit = std::min(w, h) / 20;
    // Drawn first so that the title and button land on top of the cover.
    g.box({0, 0, w, h}, {}, GuiStyle{unit, {1, 1, 1, 1}, Align::centre, kCoverColour, false});
    const GuiStyle title{unit * 1.6f, {1, 1, 1, 1}, Align::centre, std::nullopt, true};
    const GuiStyle buttonStyle{unit, {1, 1, 1, 1}, Align::centre, kButtonColour, false};
    // Must return before the countdown below, since an interstitial's time left may be infinite
    // and cannot be converted to int.
    if (screen_.kind == FullScreenAd::Interstitial) {
        g.label({0, h * 0.35f, w, unit * 4}, "Advertisement", title);
        if (g.button({w - unit * 5, unit, unit * 4, unit * 2}, "Close", buttonStyle)) dismissFullScreen();
        return;
    }
    // A fixed-size buffer: the countdown is drawn every frame without building strings.
    char line[48];
    // Rounded up, so 4.2 s left reads 5 and 0 appears just when the time is up.
    std::snprintf(line, sizeof line, "Video ad  %d", static_cast<int>(std::ceil(secondsLeft())));
    g.label({0, h * 0.35f, w, unit * 4}, line, title);
    if (g.button({w - unit * 6, h - unit * 4, unit * 5, unit * 2}, "Skip", buttonStyle)) dismissFullScreen();
}

// The first call creates the network and hands it to the engine, and later calls find that one. As
// systems may not be added while they are being called, the first call has to come from outside
// that loop.
AdNetwork& adNetwork(Engine& engine) {
    if (auto* network = engine.findSystem<AdNetwork>()) return *network;
    return static_cast<AdNetwork&>(engine.addSystem(std::make_unique<AdNetwork>(engine)));
}

} // namespace engine
