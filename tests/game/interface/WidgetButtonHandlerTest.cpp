// The widget buttons and check boxes of the widget scene, pressed as a player presses them: panel
// switching (Home leads back by the panel shown last) and the settings panel's three pairs.
#include "tests/game/interface/WidgetScene.h"

#include "engine/store/SettingsStore.h"
#include "engine/ui/UiCheckBox.h"
#include "engine/ui/UiEvents.h"
#include "game/audio/SoundManagerCS.h"
#include "game/interface/ControlsButtonHandler.h"
#include "game/interface/MusicButtonHandler.h"
#include "game/interface/SoundButtonHandler.h"
#include "game/runner/ControllerScriptCS.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Menus = lanechase::WidgetMenuScript::WidgetMenus;
using widgettest::WidgetScene;

// Paths in the form WidgetScene::shown takes them. The list bounds what shownPanels can notice: a
// panel left out of it could stay up without failing a route. HUDGroup is not in it, which is why
// the route test asks for the HUD separately.
const std::vector<std::string> kPanels{"MainMenu",         "PauseMenu",         "GameOverMenu",
                                       "InstructionsMenu", "SettingsMenu",      "MissionsMenu",
                                       "AchievementsMenu", "Shop/ShopHome",     "Shop/ShopCostumes",
                                       "Shop/ShopIAPs",    "Shop/ShopPowerups", "Shop/ShopUtilities"};

// Answers in the order of kPanels. Comparing the answer with a one-element list therefore checks
// two things at once: the expected panel is up and the others in kPanels are down.
std::vector<std::string> shownPanels(WidgetScene& s) {
    std::vector<std::string> up;
    for (const auto& p : kPanels)
        if (s.shown(p)) up.push_back(p);
    return up;
}

// One walk through the menus from a fresh scene. The taps are played in order and must not be
// empty, since the last one labels a failure. The panel on screen and the menu's own record of the
// current one are stated separately, so a switch that updates just one of them fails.
struct Route {
    std::vector<std::string> taps;
    std::string panel; // the only panel up afterwards
    Menus current;
};

TEST(WidgetButtonHandlerTest, ButtonsSwitchPanelsAndHomeLeadsBackByThePanelShownLast) {
    const std::vector<Route> routes{
        {{"MainMenu/Button_Settings"}, "SettingsMenu", Menus::SettingsMenu},
        {{"MainMenu/Button_Missions"}, "MissionsMenu", Menus::MissionsMenu},
        {{"MainMenu/Button_Achievements"}, "AchievementsMenu", Menus::AchievementsMenu},
        {{"MainMenu/Button_Instructions"}, "InstructionsMenu", Menus::InstructionsMenu},
        {{"MainMenu/Button_Shop"}, "Shop/ShopHome", Menus::ShopHome},
        {{"MainMenu/Button_Shop", "Shop/ShopHome/Button_Costumes"}, "Shop/ShopCostumes", Menus::ShopCostumes},
        {{"MainMenu/Button_Shop", "Shop/ShopHome/Button_IAPs"}, "Shop/ShopIAPs", Menus::ShopIAPs},
        {{"MainMenu/Button_Shop", "Shop/ShopHome/Button_Powerups"}, "Shop/ShopPowerups", Menus::ShopPowerups},
        {{"MainMenu/Button_Shop", "Shop/ShopHome/Button_Utilities"},
         "Shop/ShopUtilities",
         Menus::ShopUtilities},
        // Home on a shop sub-panel returns to the shop's home panel, on the shop's home to the main menu.
        {{"MainMenu/Button_Shop", "Shop/ShopHome/Button_Costumes", "Shop/ShopCostumes/Button_Home"},
         "Shop/ShopHome",
         Menus::ShopHome},
        {{"MainMenu/Button_Shop", "Shop/ShopHome/Button_IAPs", "Shop/ShopIAPs/Button_Home"},
         "Shop/ShopHome",
         Menus::ShopHome},
        {{"MainMenu/Button_Shop", "Shop/ShopHome/Button_Utilities", "Shop/ShopUtilities/Button_Home",
          "Shop/ShopHome/Button_Home"},
         "MainMenu",
         Menus::MainMenu},
        {{"MainMenu/Button_Settings", "SettingsMenu/Button_Home"}, "MainMenu", Menus::MainMenu},
        {{"MainMenu/Button_Achievements", "AchievementsMenu/Button_Home"}, "MainMenu", Menus::MainMenu},
    };
    for (const Route& r : routes) {
        // A new scene for each route, so the panel remembered from one route cannot decide where
        // Home leads in the next.
        WidgetScene s;
        for (const auto& t : r.taps) s.tap(t);
        EXPECT_EQ(shownPanels(s), std::vector<std::string>{r.panel}) << r.taps.back();
        EXPECT_EQ(s.menus().getCurrentMenu(), r.current) << r.taps.back();
        EXPECT_FALSE(s.shown("HUDGroup"));
        EXPECT_TRUE(s.run().isGamePaused()) << "no button of these starts a run";
    }
}

// A scene with the settings panel already opened by the constructor's tap, which the tests below
// rely on when they tap a box. Each instance has its own scene, so no switch carries over between
// tests.
struct Settings {
    WidgetScene s;
    Settings() { s.tap("MainMenu/Button_Settings"); }
    // The path is relative to the settings panel and must name an object that carries a check box,
    // because the result is dereferenced unchecked.
    engine::UiCheckBox& box(const std::string& path) {
        return *s.ui("SettingsMenu/" + path).getComponent<engine::UiCheckBox>();
    }
    lanechase::SoundManagerCS& sound() {
        return *s.object("SoundManager").getComponent<lanechase::SoundManagerCS>();
    }
    lanechase::ControllerScriptCS& runner() {
        return *s.object("Player").getComponent<lanechase::ControllerScriptCS>();
    }
};

TEST(WidgetButtonHandlerTest, TheBoxesShowTheCurrentSettingsWhenThePanelFirstComesUp) {
    Settings t;
    EXPECT_TRUE(t.box("Music/On").checked);
    EXPECT_FALSE(t.box("Music/Off").checked);
    EXPECT_TRUE(t.box("Sound/On").checked);
    EXPECT_FALSE(t.box("Sound/Off").checked);
    // Compared with the runner instead of a fixed value, so the test holds whichever control the
    // runner starts with. Exactly one box of the pair has to be checked.
    EXPECT_EQ(t.box("Controls/Swipe").checked, t.runner().isSwipeControlEnabled());
    EXPECT_NE(t.box("Controls/Gyro").checked, t.runner().isSwipeControlEnabled());
}

TEST(WidgetButtonHandlerTest, CheckingOffSwitchesTheSoundManagerAndUnchecksOn) {
    Settings t;
    t.s.tap("SettingsMenu/Music/Off");
    EXPECT_FALSE(t.sound().isMusicEnabled());
    EXPECT_TRUE(t.sound().isSoundEnabled());
    EXPECT_FALSE(t.box("Music/On").checked);
    EXPECT_TRUE(t.box("Music/Off").checked);

    t.s.tap("SettingsMenu/Sound/Off");
    EXPECT_FALSE(t.sound().isSoundEnabled());
    EXPECT_FALSE(t.box("Sound/On").checked);

    // Both Off boxes are checked at this point. Turning music on again must release Music/Off and
    // leave the sound switched off.
    t.s.tap("SettingsMenu/Music/On");
    EXPECT_TRUE(t.sound().isMusicEnabled());
    EXPECT_FALSE(t.box("Music/Off").checked);
    EXPECT_FALSE(t.sound().isSoundEnabled()) << "each pair has its own group";
}

// The box that is unchecked because its partner was checked leaves the switch alone.
TEST(WidgetButtonHandlerTest, ABoxBecomingUncheckedDoesNotCallTheSoundManager) {
    // Both states are needed. Starting from on, an Off handler that ignored the checked flag would
    // show by switching off; starting from off, an On handler doing the same alone would show by
    // switching on.
    for (const bool musicOn : {true, false}) {
        Settings t;
        t.sound().toggleMusicEnabled(musicOn);
        t.sound().toggleSoundEnabled(musicOn);
        for (const char* path : {"Music/On", "Music/Off", "Sound/On", "Sound/Off"}) {
            engine::GameObject& o = t.s.ui(std::string("SettingsMenu/") + path);
            // The handlers are called directly with false, without a tap, so no partner box is
            // checked along the way that could set the switch itself. The cast picks out the
            // handler whatever its concrete class is.
            for (const auto& c : o.components())
                if (auto* h = dynamic_cast<engine::UiCheckHandler*>(c.get()))
                    h->onCheckChanged(*o.getComponent<engine::UiCheckBox>(), false);
        }
        EXPECT_EQ(t.sound().isMusicEnabled(), musicOn);
        EXPECT_EQ(t.sound().isSoundEnabled(), musicOn);
    }
}

TEST(WidgetButtonHandlerTest, TheControlsPairSwitchesBetweenSwipeAndTiltAndStoresIt) {
    Settings t;
    t.s.tap("SettingsMenu/Controls/Gyro");
    EXPECT_FALSE(t.runner().isSwipeControlEnabled());
    EXPECT_FALSE(t.box("Controls/Swipe").checked);
    // Read before Swipe is tapped, because that tap overwrites the same key. The fallback of -1
    // tells a missing key from a stored value, so the two last checks together mean that tilt was
    // stored, and as something other than swipe's 1.
    const int tilt = t.s.e.store().getInt("ControlsType", -1);
    t.s.tap("SettingsMenu/Controls/Swipe");
    EXPECT_TRUE(t.runner().isSwipeControlEnabled());
    EXPECT_FALSE(t.box("Controls/Gyro").checked);
    EXPECT_EQ(t.s.e.store().getInt("ControlsType", -1), 1);
    EXPECT_NE(tilt, 1);
    EXPECT_NE(tilt, -1);
}

} // namespace
