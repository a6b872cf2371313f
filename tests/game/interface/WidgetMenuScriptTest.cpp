// The widget menu layer in the widget variant's own scene: panels at start, showing and closing
// them, the coin headers of the shop, the list labels, the run's pause, resume countdown and game
// over, and leaving a run through Home.
#include "tests/game/interface/WidgetScene.h"

#include <array>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using lanechase::WidgetMenuScript;
using Menus = WidgetMenuScript::WidgetMenus;
using widgettest::WidgetScene;

// The order is part of the contract: the test at start uses the integer value of a Menus entry as
// the index here, so entry m has to be the path of the panel that menuPanel returns for m. The
// paths are relative to the anchor that WidgetScene::ui puts in front.
constexpr std::array<const char*, 12> kPanels{"MainMenu",         "PauseMenu",         "GameOverMenu",
                                              "InstructionsMenu", "SettingsMenu",      "MissionsMenu",
                                              "AchievementsMenu", "Shop/ShopHome",     "Shop/ShopCostumes",
                                              "Shop/ShopIAPs",    "Shop/ShopPowerups", "Shop/ShopUtilities"};

// The panels that are up, by name.
std::vector<std::string> shownPanels(WidgetScene& s) {
    // The result keeps the order of kPanels, so tests can compare it with an exact list. A panel
    // counts only when it is active in the hierarchy, so a shop panel under a hidden "Shop" is
    // left out.
    std::vector<std::string> up;
    for (const char* p : kPanels)
        if (s.shown(p)) up.emplace_back(p);
    return up;
}

TEST(WidgetMenuScriptTest, AtStartOnlyTheMainMenuIsUpAndTheHudAndCountdownAreHidden) {
    WidgetScene s;
    EXPECT_EQ(shownPanels(s), std::vector<std::string>{"MainMenu"});
    EXPECT_EQ(s.menus().getCurrentMenu(), Menus::MainMenu);
    EXPECT_FALSE(s.shown("HUDGroup"));
    EXPECT_FALSE(s.shown("Text_PauseCounter"));
    EXPECT_TRUE(s.run().isGamePaused());
    EXPECT_FALSE(s.run().isCustomMenuEnabled());
    // Addresses are compared, so two panels bound the wrong way round fail here even though both
    // are hidden. The loop relies on kMenuCount being no larger than the twelve entries of
    // kPanels.
    for (int m = 0; m < WidgetMenuScript::kMenuCount; ++m)
        EXPECT_EQ(s.menus().menuPanel(static_cast<Menus>(m)), &s.ui(kPanels[m])) << kPanels[m];
}

TEST(WidgetMenuScriptTest, ShowingAPanelHidesTheHudAndClosingLeavesTheCurrentMenu) {
    WidgetScene s;
    // The HUD starts hidden, so it has to be raised first; otherwise the check after ShowMenu
    // would pass without ShowMenu having done anything.
    s.menus().toggleHUDGroupState(true);
    ASSERT_TRUE(s.shown("HUDGroup"));
    s.menus().ShowMenu(Menus::AchievementsMenu);
    EXPECT_TRUE(s.shown("AchievementsMenu"));
    EXPECT_FALSE(s.shown("HUDGroup"));
    s.menus().CloseMenu(Menus::AchievementsMenu);
    EXPECT_FALSE(s.shown("AchievementsMenu"));
    // Closing hides the panel but does not reset the current menu, so getCurrentMenu alone does
    // not tell whether a panel is up.
    EXPECT_EQ(s.menus().getCurrentMenu(), Menus::AchievementsMenu);
}

TEST(WidgetMenuScriptTest, EveryShopPanelShowsTheBalanceWhenShown) {
    WidgetScene s(1234);
    const std::array<std::pair<Menus, const char*>, 5> shops{{{Menus::ShopHome, "Shop/ShopHome"},
                                                              {Menus::ShopCostumes, "Shop/ShopCostumes"},
                                                              {Menus::ShopIAPs, "Shop/ShopIAPs"},
                                                              {Menus::ShopPowerups, "Shop/ShopPowerups"},
                                                              {Menus::ShopUtilities, "Shop/ShopUtilities"}}};
    // Mirrors the balance as it is spent: the five panels should read 1234, 1123, 1012, 901 and
    // 790 in turn.
    int coins = 1234;
    for (const auto& [menu, path] : shops) {
        s.menus().ShowMenu(menu);
        EXPECT_EQ(s.text(std::string(path) + "/Text_Currency"), std::to_string(coins)) << path;
        // Changing the balance while a panel is up leaves its label alone. In the first pass the
        // label still reads 1234 while the balance is 1123, and the next panel picks up 1123 when
        // it is shown.
        s.run().alterCurrencyCount(-111);
        coins -= 111;
        EXPECT_NE(s.text(std::string(path) + "/Text_Currency"), std::to_string(coins))
            << "refreshed only when shown";
    }
}

TEST(WidgetMenuScriptTest, ListTextsGoToTheirLabels) {
    WidgetScene s;
    // All three panels are still hidden here, so the labels take their text without being shown
    // first. The line break in the mission text has to arrive unchanged.
    s.menus().updatePauseMenuMissions("1. Jump 10 times\n (4/10)");
    s.menus().updateMissionsMenuMissions("2. Collect coins");
    s.menus().updateAchievementsMenuDescription("Run 1000 m");
    EXPECT_EQ(s.text("PauseMenu/Text_Missions"), "1. Jump 10 times\n (4/10)");
    EXPECT_EQ(s.text("MissionsMenu/Text_Missions"), "2. Collect coins");
    EXPECT_EQ(s.text("AchievementsMenu/Text_Achievements"), "Run 1000 m");
}

TEST(WidgetMenuScriptTest, TapToPlayStartsTheRunAtOnceWithTheHudUp) {
    WidgetScene s;
    s.tap("MainMenu/Button_TapToPlay");
    EXPECT_FALSE(s.run().isGamePaused());
    EXPECT_TRUE(shownPanels(s).empty());
    EXPECT_TRUE(s.shown("HUDGroup"));
    // The menu script is switched off for the length of a run; pausing and game over switch it on
    // again, as the tests below check.
    EXPECT_FALSE(s.menus().enabled());
}

// The countdown starts on the whole second at or before the press and ends three seconds after it.
TEST(WidgetMenuScriptTest, ResumeCountsDownThenUnpausesAndBringsBackTheHud) {
    // The offsets move the press to different points within a second: at 0.02 s a frame they add
    // 0, 0.26 and 0.74 s, which changes how long the countdown lasts.
    for (const int offsetTicks : {0, 13, 37}) {
        WidgetScene s;
        s.tap("MainMenu/Button_TapToPlay");
        s.frames(offsetTicks);
        s.tap("HUDGroup/Button_Pause");
        ASSERT_TRUE(s.run().isGamePaused());
        s.frames(1);
        ASSERT_TRUE(s.shown("PauseMenu"));
        EXPECT_FALSE(s.shown("HUDGroup"));
        EXPECT_TRUE(s.menus().enabled());

        s.tap("PauseMenu/Button_Resume");
        // Read after the two frames that tap runs, so up to 0.04 s later than the press itself.
        // The bounds on the wait leave 0.05 s of slack for this.
        const float pressed = s.e.time().time;
        EXPECT_FALSE(s.shown("PauseMenu"));
        s.frames(2);
        std::vector<std::string> digits;
        int frames = 0;
        // The cap of 400 frames is 8 s, so a countdown that never ends leaves the loop and fails
        // the upper bound on the wait instead of hanging the test.
        while (s.run().isGamePaused() && frames++ < 400) {
            ASSERT_TRUE(s.shown("Text_PauseCounter")) << "frame " << frames;
            const std::string& shown = s.text("Text_PauseCounter");
            // Stores a number only when it differs from the last one, so each step of the
            // countdown appears once however many frames it stays up.
            if (digits.empty() || digits.back() != shown) digits.push_back(shown);
            s.frames(1);
        }
        // A press at a fraction f of a second waits 3 - f seconds: 2.26 s for f = 0.74, and the
        // full 3 s for a press right on the second.
        const float waited = s.e.time().time - pressed;
        EXPECT_GT(waited, 1.95f) << offsetTicks;
        EXPECT_LE(waited, 3.05f) << offsetTicks;
        // Fatal, because digits.back() below needs a vector that is not empty. Ending at "1" and
        // strictly falling, three or more entries mean the player saw at least three distinct
        // numbers.
        ASSERT_GE(digits.size(), 3u);
        EXPECT_EQ(digits.back(), "1");
        for (std::size_t i = 1; i < digits.size(); ++i)
            EXPECT_LT(std::stoi(digits[i]), std::stoi(digits[i - 1]));
        // The loop stops on the frame that unpauses the run; the counter and the HUD are checked
        // one frame later.
        s.frames(1);
        EXPECT_FALSE(s.shown("Text_PauseCounter"));
        EXPECT_EQ(s.text("Text_PauseCounter"), "");
        EXPECT_TRUE(s.shown("HUDGroup"));
        EXPECT_FALSE(s.menus().enabled());
        EXPECT_FALSE(s.run().isGamePaused());
    }
}

TEST(WidgetMenuScriptTest, AGameOverBringsUpItsPanelAndHomeReloadsTheScene) {
    WidgetScene s;
    s.tap("MainMenu/Button_TapToPlay");
    s.frames(10);
    s.run().setupDeathMenu();
    s.frames(3);
    EXPECT_EQ(shownPanels(s), std::vector<std::string>{"GameOverMenu"});
    EXPECT_EQ(s.menus().getCurrentMenu(), Menus::GameOverMenu);
    EXPECT_TRUE(s.menus().enabled());

    // The marker is not in the scene file, so it vanishes only if the scene is really built again.
    // Merely showing the main menu over the old scene would leave it in place.
    s.e.scene().createObject("Marker");
    s.tap("GameOverMenu/Button_Home");
    EXPECT_EQ(s.e.scene().find("Marker"), nullptr) << "the scene was not reloaded";
    s.frames(2);
    // menus() and run() look their objects up on every call, so these checks reach the newly
    // loaded scene. A reference taken before the tap on Home would belong to the old one.
    EXPECT_EQ(shownPanels(s), std::vector<std::string>{"MainMenu"});
    EXPECT_TRUE(s.run().isGamePaused());
}

TEST(WidgetMenuScriptTest, HomeOnThePausePanelReloadsTheScene) {
    WidgetScene s;
    s.tap("MainMenu/Button_TapToPlay");
    s.tap("HUDGroup/Button_Pause");
    s.frames(1);
    ASSERT_TRUE(s.shown("PauseMenu"));
    // The same marker check as after a game over, this time for a run that is paused and not
    // finished.
    s.e.scene().createObject("Marker");
    s.tap("PauseMenu/Button_Home");
    EXPECT_EQ(s.e.scene().find("Marker"), nullptr);
}

} // namespace
