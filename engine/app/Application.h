#pragma once
#include <string>

namespace engine {

enum class Reachability { NotReachable, ViaCarrier, ViaLocalArea };

struct ScreenInfo {
    int width = 1080;
    int height = 1920;
    float dpi = 160;
};

// Application services the game asks for: quitting, frame rate, platform facts, scene reload and
// screenshots. The window or the headless driver acts on the requests.
class Application {
public:
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    int targetFrameRate() const { return targetFrameRate_; }

    const std::string& platform() const { return platform_; }
    void setPlatform(std::string p) { platform_ = std::move(p); }
    bool isEditor() const { return editor_; }
    void setEditor(bool on) { editor_ = on; }
    bool isHeadless() const { return headless_; }
    void setHeadless(bool on) { headless_ = on; }
    Reachability reachability() const { return reachability_; }
    void setReachability(Reachability r) { reachability_ = r; }

    // Scene 0 is the scene given at start; the reload happens at the end of the frame.
    void loadScene(int index) { pendingScene_ = index; }
    int pendingScene() const { return pendingScene_; }
    void clearPendingScene() { pendingScene_ = -1; }

    // A screenshot is written after the frame has been drawn.
    void captureScreenshot(std::string path, int superSize = 1) {
        screenshotPath_ = std::move(path);
        screenshotScale_ = superSize < 1 ? 1 : superSize;
    }
    const std::string& pendingScreenshot() const { return screenshotPath_; }
    int pendingScreenshotScale() const { return screenshotScale_; }
    void clearPendingScreenshot() { screenshotPath_.clear(); }

    // Where the game writes its own files (settings, screenshots): never the working directory.
    const std::string& dataDir() const { return dataDir_; }
    void setDataDir(std::string d) { dataDir_ = std::move(d); }
    const std::string& contentDir() const { return contentDir_; }
    void setContentDir(std::string d) { contentDir_ = std::move(d); }

    ScreenInfo screen;

private:
    bool quitRequested_ = false;
    int targetFrameRate_ = -1;
    std::string platform_ = "Linux";
    bool editor_ = false;
    bool headless_ = false;
    Reachability reachability_ = Reachability::NotReachable;
    int pendingScene_ = -1;
    std::string screenshotPath_;
    int screenshotScale_ = 1;
    std::string dataDir_;
    std::string contentDir_;
};

} // namespace engine
