// The widget variant as the command line plays it, headless: tap-to-play launches at once, the HUD's
// pause button pauses, Resume counts down and resumes, a death reaches the game-over panel and Home
// reloads the scene; the policy notice of a first launch takes the taps until it is closed.
#include "tests/support/GameProcess.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Output = testsupport::GameOutput;
using testsupport::runGame;

const std::string kAnchor = "UI Root (2D)/Camera/Anchor/";
const std::string kMenu = "UI Root (2D):WidgetMenuScript.CurrentMenu";
const std::string kPaused = "Player:InGameScriptCS.bGamePaused";
const std::string kCounter = kAnchor + "Text_PauseCounter:UiLabel.text";
const std::string kReviveOffer = "SaveMe/SaveMeDia:active";
const std::string kNotice = "PolicyNotice/Announcement:active";

std::string shown(const std::string& panel) {
    return kAnchor + panel + ":active";
}

std::string tapAt(int frame, const std::string& path) {
    return std::to_string(frame) + " tap " + path + "\n";
}

struct WidgetEndToEnd : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("lanechase-widget-e2e-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    Output play(const std::string& options, const std::string& replay, int frames) {
        const fs::path file = dir / "play.replay";
        std::ofstream(file) << replay;
        std::string watches;
        for (const std::string& w :
             {kMenu, kPaused, kCounter, kReviveOffer, kNotice, shown("MainMenu"), shown("PauseMenu"),
              shown("GameOverMenu"), shown("SettingsMenu"), shown("HUDGroup"), shown("Text_PauseCounter")})
            watches += " --watch '" + w + "'";
        return runGame("--variant widget --headless --size 540x960 --seed 5 --frames " +
                       std::to_string(frames) + " --data-dir " + (dir / "data").string() + " " + options +
                       " --replay " + file.string() + watches);
    }
};

TEST_F(WidgetEndToEnd, LaunchPauseResumeDieAndGoHome) {
    std::string r;
    r += tapAt(20, kAnchor + "MainMenu/Button_TapToPlay");
    r += tapAt(80, kAnchor + "HUDGroup/Button_Pause");
    r += tapAt(120, kAnchor + "PauseMenu/Button_Resume");
    const int frames = 2400;
    const Output first = play("--pref Policy=1", r, frames);
    ASSERT_EQ(first.status, 0) << first.text;
    ASSERT_EQ(first.samples.size(), static_cast<std::size_t>(frames)) << first.text;
    auto at = [&](int frame) { return first.samples[static_cast<std::size_t>(frame)]; };

    EXPECT_TRUE(at(19)[kPaused].get<bool>()) << "the main menu holds the world";
    EXPECT_TRUE(at(19)[shown("MainMenu")].get<bool>());
    EXPECT_FALSE(at(19)[shown("HUDGroup")].get<bool>());
    // Tap-to-play launches at once: no run-up.
    EXPECT_FALSE(at(23)[kPaused].get<bool>());
    EXPECT_FALSE(at(23)[shown("MainMenu")].get<bool>());
    EXPECT_TRUE(at(23)[shown("HUDGroup")].get<bool>());

    // The HUD's pause button: the pause panel up, the HUD down, the world frozen.
    EXPECT_FALSE(at(79)[kPaused].get<bool>());
    EXPECT_TRUE(at(85)[kPaused].get<bool>());
    EXPECT_EQ(at(85)[kMenu], "PauseMenu");
    EXPECT_TRUE(at(85)[shown("PauseMenu")].get<bool>());
    EXPECT_FALSE(at(85)[shown("HUDGroup")].get<bool>());

    // Resume: the panel closes and the countdown runs while the world stays frozen, then the run
    // goes on with the HUD back.
    int resumed = -1;
    std::vector<std::string> digits;
    for (int f = 123; f < 400 && resumed < 0; ++f) {
        if (!at(f)[kPaused].get<bool>()) {
            resumed = f;
            break;
        }
        EXPECT_FALSE(at(f)[shown("PauseMenu")].get<bool>()) << f;
        const std::string d = at(f)[kCounter].get<std::string>();
        if (!d.empty() && (digits.empty() || digits.back() != d)) digits.push_back(d);
    }
    ASSERT_GT(resumed, 0) << "the run never resumed";
    EXPECT_GE(resumed - 122, 2 * 60 - 2) << "at least two seconds of countdown";
    EXPECT_LE(resumed - 122, 3 * 60 + 2) << "at most three";
    ASSERT_GE(digits.size(), 2u);
    EXPECT_EQ(digits.back(), "1") << "counted down to 1";
    EXPECT_TRUE(at(resumed + 2)[shown("HUDGroup")].get<bool>());
    EXPECT_FALSE(at(resumed + 2)[shown("Text_PauseCounter")].get<bool>());

    // The rider runs straight on until a head-on hit; the revive offer times out and the game-over
    // panel comes up.
    int gameOver = -1;
    for (int f = resumed; f < frames && gameOver < 0; ++f)
        if (at(f)[kMenu] == "GameOverMenu" && !at(f)[kReviveOffer].get<bool>()) gameOver = f;
    ASSERT_GT(gameOver, 0) << "no game over within " << frames << " frames";
    EXPECT_TRUE(at(gameOver)[shown("GameOverMenu")].get<bool>());
    EXPECT_TRUE(at(gameOver)[kPaused].get<bool>());

    // The same session again, now with Home tapped on the game-over panel: the scene reloads to the
    // main menu with the world frozen.
    r += tapAt(gameOver + 10, kAnchor + "GameOverMenu/Button_Home");
    const int end = gameOver + 40;
    fs::remove_all(dir / "data");
    const Output second = play("--pref Policy=1", r, end);
    ASSERT_EQ(second.status, 0) << second.text;
    ASSERT_EQ(second.samples.size(), static_cast<std::size_t>(end)) << second.text;
    const nlohmann::json& before = second.samples[static_cast<std::size_t>(gameOver + 9)];
    EXPECT_EQ(before[kMenu], "GameOverMenu") << "the same session up to the tap";
    const nlohmann::json& home = second.samples.back();
    EXPECT_EQ(home[kMenu], "MainMenu");
    EXPECT_TRUE(home[shown("MainMenu")].get<bool>());
    EXPECT_FALSE(home[shown("GameOverMenu")].get<bool>());
    EXPECT_FALSE(home[shown("HUDGroup")].get<bool>());
    EXPECT_TRUE(home[kPaused].get<bool>());
}

// --launch starts the run as tap-to-play does: the main panel closed, the HUD up, the world running.
TEST_F(WidgetEndToEnd, LaunchFromTheCommandLineClosesTheMainPanel) {
    const Output out = play("--pref Policy=1 --launch", "", 60);
    ASSERT_EQ(out.status, 0) << out.text;
    ASSERT_EQ(out.samples.size(), 60u) << out.text;
    const nlohmann::json& last = out.samples.back();
    EXPECT_FALSE(last[kPaused].get<bool>());
    EXPECT_FALSE(last[shown("MainMenu")].get<bool>());
    EXPECT_TRUE(last[shown("HUDGroup")].get<bool>());
}

TEST_F(WidgetEndToEnd, ThePolicyNoticeOfAFirstLaunchTakesTheTapsUntilItIsClosed) {
    std::string r;
    // The shop button lies under the notice's panel, the settings button under its OK button.
    r += tapAt(20, kAnchor + "MainMenu/Button_Shop");
    r += tapAt(40, kAnchor + "MainMenu/Button_Settings");
    r += tapAt(60, kAnchor + "MainMenu/Button_Settings");
    const Output out = play("", r, 70);
    ASSERT_EQ(out.status, 0) << out.text;
    ASSERT_EQ(out.samples.size(), 70u) << out.text;
    EXPECT_TRUE(out.samples[10][kNotice].get<bool>());
    EXPECT_TRUE(out.samples[30][kNotice].get<bool>()) << "the notice's panel closes nothing";
    EXPECT_EQ(out.samples[30][kMenu], "MainMenu") << "a tap on the notice opens nothing under it";
    EXPECT_FALSE(out.samples[50][kNotice].get<bool>()) << "its OK button closes it";
    EXPECT_EQ(out.samples[50][kMenu], "MainMenu") << "the same tap opens nothing under it";
    EXPECT_FALSE(out.samples[50][shown("SettingsMenu")].get<bool>());
    EXPECT_EQ(out.samples[69][kMenu], "SettingsMenu") << "with the notice gone the menu answers";
    EXPECT_TRUE(out.samples[69][shown("SettingsMenu")].get<bool>());

    // Acknowledged once: the next launch shows no notice.
    const Output again = play("", "", 10);
    ASSERT_EQ(again.status, 0) << again.text;
    EXPECT_FALSE(again.samples.back()[kNotice].get<bool>());
}

} // namespace
