#pragma once
#include "engine/ads/AdTypes.h"
#include "engine/ads/DisplayAds.h"
#include "engine/ads/VideoAds.h"
#include "engine/core/System.h"

#include <string>
#include <vector>

namespace engine {

class DisplayAd;
class Engine;
class Gui;
class GuiSystem;

enum class FullScreenAd { None, Interstitial, RewardedDisplayVideo, Video };

// The local ad network behind both ad interfaces. Nothing leaves the machine: loads answer on the
// next frame from the settings, and ads are drawn in the game window with the immediate GUI — loaded
// banners as strips, an interstitial with a Close button, videos as a countdown with a Skip button.
// Every event and video result is delivered at the start of a frame, on the main loop.
//
// Add it before the GUI system, so its buttons are drawn inside the GUI frame (see GuiSystem).
class AdNetwork final : public System {
public:
    explicit AdNetwork(Engine& engine, AdNetworkSettings settings = {});
    ~AdNetwork() override;
    AdNetwork(const AdNetwork&) = delete;
    AdNetwork& operator=(const AdNetwork&) = delete;

    AdNetworkSettings& settings() { return settings_; }
    const AdNetworkSettings& settings() const { return settings_; }
    DisplayAds& displayAds() { return displayAds_; }
    VideoAds& videoAds() { return videoAds_; }

    // What covers the screen now, and for how many more unscaled seconds a video plays.
    FullScreenAd fullScreen() const { return screen_.kind; }
    bool fullScreenShowing() const { return screen_.kind != FullScreenAd::None; }
    float secondsLeft() const;
    // The viewer pressed Close (interstitial) or Skip (video); it ends at the next frame.
    void dismissFullScreen() { screen_.dismissed = true; }
    // Banners on the screen (loaded, not destroyed).
    int visibleBanners() const;

    void frameBegin() override;
    void gui(GuiPass pass) override;

    // For the ads themselves.
    int enrol(DisplayAd& ad);
    void withdraw(DisplayAd& ad);
    void answerLoad(DisplayAd& ad);
    bool openFullScreen(FullScreenAd kind, int adId);
    void postVideoResult(ShowResult result);

private:
    struct Pending {
        int adId = 0; // 0: the video-ads result
        DisplayAdEvent event = DisplayAdEvent::Loaded;
        ShowResult result = ShowResult::Finished;
        std::string message;
    };
    struct Screen {
        FullScreenAd kind = FullScreenAd::None;
        int adId = 0;
        float endsAt = 0;
        bool dismissed = false;
    };

    float now() const;
    void post(int adId, DisplayAdEvent event, std::string message = {});
    void closeFullScreen(bool timedOut);
    void deliver(const Pending& p);
    void drawBanners(Gui& g);
    void drawFullScreen(Gui& g);

    Engine& engine_;
    GuiSystem* gui_ = nullptr; // found at the first repaint that has one; systems stay once added
    AdNetworkSettings settings_;
    std::vector<DisplayAd*> ads_;
    std::vector<Pending> pending_;
    std::vector<Pending> delivering_;
    Screen screen_;
    int nextId_ = 1;
    // Last, so the rewarded video they own withdraws while the list above still exists.
    DisplayAds displayAds_;
    VideoAds videoAds_;
};

// The engine's ad network, created with default settings on first use.
AdNetwork& adNetwork(Engine& engine);

} // namespace engine
