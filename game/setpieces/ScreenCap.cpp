/*
 * Saves a numbered, enlarged screenshot when Return is pressed. The number comes from the settings
 * store, fileFor turns it into a path, and the stored number moves on only after the capture has
 * been requested.
 */
#include "game/setpieces/ScreenCap.h"
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/store/SettingsStore.h"

#include <filesystem>

namespace lanechase {

namespace {
// Applies to each side, so a picture has 25 times the pixels of the screen.
constexpr int kSuperSize = 5;
}

std::string ScreenCap::fileFor(int n) const {
    const std::string name = "brisvale" + std::to_string(n) + ".png";
    const std::string& dir = engine().app().dataDir();
    // An empty result tells the caller that there is nowhere to save.
    return dir.empty() ? std::string() : (std::filesystem::path(dir) / name).string();
}

void ScreenCap::update() {
    if (!engine().input().getKeyDown(engine::Key::Return)) return;
    engine::SettingsStore& store = engine().store();
    const int n = store.getInt("Screen", 0);
    const std::string file = fileFor(n);
    // Without a data directory a bare name would land in the working directory: nothing is saved.
    if (file.empty()) {
        debugLog("ScreenCap: no data directory to save screenshot " + std::to_string(n) + " in");
        return;
    }
    engine().app().captureScreenshot(file, kSuperSize);
    // With 3 stored, the picture is brisvale3.png and 4 is kept for the next press. The early
    // return above skips this, so no number is used up without a capture.
    store.setInt("Screen", n + 1);
}

} // namespace lanechase
