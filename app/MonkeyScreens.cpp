/*
 * Holds constant tables of scene object paths that tell the monkey, for each interface variant,
 * which screens exist and what can be pressed on them. Each path array lists the tap targets of
 * one screen, and a screen row joins such an array to a report name and to the object whose
 * visibility marks the screen as showing. The monkey takes one table through monkeyScreens when it
 * is built, tests the rows after each frame, and draws taps from the rows that show. The arrays
 * have static storage, which the returned spans and the candidate pointers the monkey keeps into
 * them rely on.
 */
#include "app/MonkeyScreens.h"

#include <array>

namespace lanechase {

namespace {

using Paths = std::string_view;

// The 3D-text interface: menus are trees under MenuGroup, the run's controls under HUDMainGroup
// and the revive dialog under SaveMe.
constexpr std::array<Paths, 6> mainMenu3d{
    "MenuGroup/MainMenu/Buttons/Button_TapToPlay", "MenuGroup/MainMenu/Buttons/Button_Instructions",
    "MenuGroup/MainMenu/Buttons/Button_Settings",  "MenuGroup/MainMenu/Buttons/Button_Shop",
    "MenuGroup/MainMenu/Buttons/Button_Missions",  "MenuGroup/MainMenu/Buttons/Button_Achievements"};
// The pause button is the only listed target during a run. Strokes, swipes and keys are drawn
// without these tables, so they reach the run anyway.
constexpr std::array<Paths, 1> hud3d{"HUDMainGroup/HUDGroup/HUDPause"};
constexpr std::array<Paths, 2> pause3d{"MenuGroup/PauseMenu/Buttons/Button_Resume",
                                       "MenuGroup/PauseMenu/Buttons/Button_Back"};
constexpr std::array<Paths, 3> gameOver3d{"MenuGroup/GameOver/Buttons/DoubleCoins",
                                          "MenuGroup/GameOver/Buttons/Button_Play",
                                          "MenuGroup/GameOver/Buttons/Button_Back"};
constexpr std::array<Paths, 1> instructions3d{"MenuGroup/Instructions/Buttons/Button_Back"};
// A tap is aimed at the listed object itself, so these paths go down to the radio button's
// background rather than stopping at the button above it.
constexpr std::array<Paths, 7> settings3d{
    "MenuGroup/Settings/ControlType/Button_Swipe/RadioButton_Background",
    "MenuGroup/Settings/ControlType/Button_Gyro/RadioButton_Background",
    "MenuGroup/Settings/Music/Button_ON/RadioButton_Background",
    "MenuGroup/Settings/Music/Button_OFF/RadioButton_Background",
    "MenuGroup/Settings/Sound/Button_ON/RadioButton_Background",
    "MenuGroup/Settings/Sound/Button_OFF/RadioButton_Background",
    "MenuGroup/Settings/Buttons/Button_Back"};
constexpr std::array<Paths, 1> missions3d{"MenuGroup/MissionsMenu/Buttons/Button_Back"};
constexpr std::array<Paths, 1> achievements3d{"MenuGroup/AchievementsMenu/Buttons/Button_Back"};
// The array sizes are written out. An extra path without a larger size does not compile, but a
// size larger than the list compiles and leaves empty paths at the end.
constexpr std::array<Paths, 5> shopHome3d{
    "MenuGroup/Shop/ShopHome/Buttons/Button_Back", "MenuGroup/Shop/ShopHome/Buttons/Button_Costumes",
    "MenuGroup/Shop/ShopHome/Buttons/Button_Powerups", "MenuGroup/Shop/ShopHome/Buttons/Button_Utilities",
    "MenuGroup/Shop/ShopHome/Buttons/Button_MoreCoins"};
// Buy, equip and dialog buttons can be listed together although they need not be active at the
// same time: tapTarget keeps only targets that are found, active in the hierarchy and have a tap
// point. For the same reason a misspelt path raises no error; it is just never tapped.
constexpr std::array<Paths, 8> costumes3d{
    "MenuGroup/Shop/CostumesShop/CostumeItemGroup/CostumeItem1/Buttons/Button_Buy",
    "MenuGroup/Shop/CostumesShop/CostumeItemGroup/CostumeItem1/Buttons/Button_Equip",
    "MenuGroup/Shop/CostumesShop/CostumeItemGroup/CostumeItem2/Buttons/Button_Buy",
    "MenuGroup/Shop/CostumesShop/CostumeItemGroup/CostumeItem2/Buttons/Button_Equip",
    "MenuGroup/Shop/CostumesShop/CostumeItemGroup/CostumeItem3/Buttons/Button_Buy",
    "MenuGroup/Shop/CostumesShop/CostumeItemGroup/CostumeItem3/Buttons/Button_Equip",
    "MenuGroup/Shop/CostumesShop/MoneyCanvas/Button_Okay",
    "MenuGroup/Shop/CostumesShop/Button_Back"};
constexpr std::array<Paths, 4> powerups3d{
    "MenuGroup/Shop/PowerupsShop/PowerupsItemGroup/PowerupItem1/Buttons/Button_Buy",
    "MenuGroup/Shop/PowerupsShop/PowerupsItemGroup/PowerupItem2/Buttons/Button_Buy",
    "MenuGroup/Shop/PowerupsShop/MoneyCanvas/Button_Okay", "MenuGroup/Shop/PowerupsShop/Button_Back"};
constexpr std::array<Paths, 5> utilities3d{
    "MenuGroup/Shop/UtilitiesShop/UtilitiesItemGroup/UtilityItem1/Buttons/Button_Buy",
    "MenuGroup/Shop/UtilitiesShop/UtilitiesItemGroup/UtilityItem2/Buttons/Button_Buy",
    "MenuGroup/Shop/UtilitiesShop/UtilitiesItemGroup/UtilityItem3/Buttons/Button_Buy",
    "MenuGroup/Shop/UtilitiesShop/UtilitiesItemGroup/UtilityItem4/Buttons/Button_Buy",
    "MenuGroup/Shop/UtilitiesShop/Button_Back"};
// checkBalances fails the run when shopCoins grows by anything but coins banked in that frame, so
// a tap on one of these buttons must not credit the shop balance.
constexpr std::array<Paths, 6> moreCoins3d{
    "MenuGroup/Shop/MoreCoinsShop/IAPItemGroup/IAPItem1/Buttons/Button_Buy",
    "MenuGroup/Shop/MoreCoinsShop/IAPItemGroup/IAPItem2/Buttons/Button_Buy",
    "MenuGroup/Shop/MoreCoinsShop/IAPItemGroup/IAPItem3/Buttons/Button_Buy",
    "MenuGroup/Shop/MoreCoinsShop/IAPItemGroup/IAPItem4/Buttons/Button_Buy",
    "MenuGroup/Shop/MoreCoinsShop/IAPItemGroup/IAPItem5/Buttons/Button_Buy",
    "MenuGroup/Shop/MoreCoinsShop/Button_Back"};
// Shared by both variants' tables, as is the array after it, so a change to these paths affects
// both interfaces.
constexpr std::array<Paths, 3> saveMe3d{"SaveMe/SaveMeDia/PayButton", "SaveMe/SaveMeDia/VideoButton",
                                        "SaveMe/SaveMeDia/SkipButton"};
constexpr std::array<Paths, 1> noMoney3d{"SaveMe/MoneyCanvas/OkButton"};

// Names are more than labels. shopShowing accepts a drop in shopCoins only if a screen whose name
// starts with "shop" shows now or showed at the previous check, so a shop row named otherwise
// would turn purchases into failures. Names are also the keys of screenFrames, where two rows with
// one name would add up their frames.
constexpr std::array<MonkeyScreen, 15> screens3d{{
    {"main menu", "MenuGroup/MainMenu", mainMenu3d},
    {"run", "HUDMainGroup/HUDGroup", hud3d},
    {"pause", "MenuGroup/PauseMenu", pause3d},
    {"game over", "MenuGroup/GameOver", gameOver3d},
    {"instructions", "MenuGroup/Instructions", instructions3d},
    {"settings", "MenuGroup/Settings", settings3d},
    {"missions", "MenuGroup/MissionsMenu", missions3d},
    {"achievements", "MenuGroup/AchievementsMenu", achievements3d},
    {"shop", "MenuGroup/Shop/ShopHome", shopHome3d},
    {"shop costumes", "MenuGroup/Shop/CostumesShop", costumes3d},
    {"shop power-ups", "MenuGroup/Shop/PowerupsShop", powerups3d},
    {"shop utilities", "MenuGroup/Shop/UtilitiesShop", utilities3d},
    {"shop coins", "MenuGroup/Shop/MoreCoinsShop", moreCoins3d},
    {"revive", "SaveMe/SaveMeDia", saveMe3d},
    {"revive, not enough coins", "SaveMe/MoneyCanvas", noMoney3d},
}};

// The widget interface: every screen is a panel under the 2D root's anchor.
#define LANECHASE_UI "UI Root (2D)/Camera/Anchor/"
// The prefix macro works by joining adjacent string literals, so the first entry is the single
// constant "UI Root (2D)/Camera/Anchor/MainMenu/Button_TapToPlay". Order matters to a seed: the
// monkey picks by index among the reachable targets, so with all six reachable, index 1 is the
// shop here but the instructions in the 3D list. Reordering or adding paths therefore changes what
// an existing seed does.
constexpr std::array<Paths, 6> mainMenuUi{
    LANECHASE_UI "MainMenu/Button_TapToPlay", LANECHASE_UI "MainMenu/Button_Shop",
    LANECHASE_UI "MainMenu/Button_Missions",  LANECHASE_UI "MainMenu/Button_Achievements",
    LANECHASE_UI "MainMenu/Button_Settings",  LANECHASE_UI "MainMenu/Button_Instructions"};
constexpr std::array<Paths, 1> hudUi{LANECHASE_UI "HUDGroup/Button_Pause"};
constexpr std::array<Paths, 2> pauseUi{LANECHASE_UI "PauseMenu/Button_Resume",
                                       LANECHASE_UI "PauseMenu/Button_Home"};
constexpr std::array<Paths, 1> gameOverUi{LANECHASE_UI "GameOverMenu/Button_Home"};
constexpr std::array<Paths, 1> instructionsUi{LANECHASE_UI "InstructionsMenu/Button_Home"};
constexpr std::array<Paths, 7> settingsUi{
    LANECHASE_UI "SettingsMenu/Music/On",       LANECHASE_UI "SettingsMenu/Music/Off",
    LANECHASE_UI "SettingsMenu/Sound/On",       LANECHASE_UI "SettingsMenu/Sound/Off",
    LANECHASE_UI "SettingsMenu/Controls/Swipe", LANECHASE_UI "SettingsMenu/Controls/Gyro",
    LANECHASE_UI "SettingsMenu/Button_Home"};
constexpr std::array<Paths, 1> missionsUi{LANECHASE_UI "MissionsMenu/Button_Home"};
constexpr std::array<Paths, 1> achievementsUi{LANECHASE_UI "AchievementsMenu/Button_Home"};
constexpr std::array<Paths, 5> shopHomeUi{
    LANECHASE_UI "Shop/ShopHome/Button_Costumes", LANECHASE_UI "Shop/ShopHome/Button_Powerups",
    LANECHASE_UI "Shop/ShopHome/Button_Utilities", LANECHASE_UI "Shop/ShopHome/Button_IAPs",
    LANECHASE_UI "Shop/ShopHome/Button_Home"};
// One button per costume serves both buying and equipping here, where the 3D list has a separate
// path for each.
constexpr std::array<Paths, 4> costumesUi{LANECHASE_UI "Shop/ShopCostumes/Costume_William/Button_BuyEquip",
                                          LANECHASE_UI "Shop/ShopCostumes/Costume_Ethan/Button_BuyEquip",
                                          LANECHASE_UI "Shop/ShopCostumes/Costume_Jake/Button_BuyEquip",
                                          LANECHASE_UI "Shop/ShopCostumes/Button_Home"};
constexpr std::array<Paths, 3> powerupsUi{LANECHASE_UI "Shop/ShopPowerups/Powerup_Magnet",
                                          LANECHASE_UI "Shop/ShopPowerups/Powerup_Ghost",
                                          LANECHASE_UI "Shop/ShopPowerups/Button_Home"};
constexpr std::array<Paths, 5> utilitiesUi{
    LANECHASE_UI "Shop/ShopUtilities/Utility_1", LANECHASE_UI "Shop/ShopUtilities/Utility_2",
    LANECHASE_UI "Shop/ShopUtilities/Utility_3", LANECHASE_UI "Shop/ShopUtilities/Utility_4",
    LANECHASE_UI "Shop/ShopUtilities/Button_Home"};
constexpr std::array<Paths, 6> coinPacksUi{
    LANECHASE_UI "Shop/ShopIAPs/CoinPack_1", LANECHASE_UI "Shop/ShopIAPs/CoinPack_2",
    LANECHASE_UI "Shop/ShopIAPs/CoinPack_3", LANECHASE_UI "Shop/ShopIAPs/CoinPack_4",
    LANECHASE_UI "Shop/ShopIAPs/CoinPack_5", LANECHASE_UI "Shop/ShopIAPs/Button_Home"};
#undef LANECHASE_UI

// Keeps the names of the 3D table, so shopShowing and the screen frame counts work alike for both
// variants. The prefix is spelled out because the macro is already undefined at this point.
constexpr std::array<MonkeyScreen, 15> screensWidget{{
    {"main menu", "UI Root (2D)/Camera/Anchor/MainMenu", mainMenuUi},
    {"run", "UI Root (2D)/Camera/Anchor/HUDGroup", hudUi},
    {"pause", "UI Root (2D)/Camera/Anchor/PauseMenu", pauseUi},
    {"game over", "UI Root (2D)/Camera/Anchor/GameOverMenu", gameOverUi},
    {"instructions", "UI Root (2D)/Camera/Anchor/InstructionsMenu", instructionsUi},
    {"settings", "UI Root (2D)/Camera/Anchor/SettingsMenu", settingsUi},
    {"missions", "UI Root (2D)/Camera/Anchor/MissionsMenu", missionsUi},
    {"achievements", "UI Root (2D)/Camera/Anchor/AchievementsMenu", achievementsUi},
    {"shop", "UI Root (2D)/Camera/Anchor/Shop/ShopHome", shopHomeUi},
    {"shop costumes", "UI Root (2D)/Camera/Anchor/Shop/ShopCostumes", costumesUi},
    {"shop power-ups", "UI Root (2D)/Camera/Anchor/Shop/ShopPowerups", powerupsUi},
    {"shop utilities", "UI Root (2D)/Camera/Anchor/Shop/ShopUtilities", utilitiesUi},
    {"shop coins", "UI Root (2D)/Camera/Anchor/Shop/ShopIAPs", coinPacksUi},
    {"revive", "SaveMe/SaveMeDia", saveMe3d},
    {"revive, not enough coins", "SaveMe/MoneyCanvas", noMoney3d},
}};

} // namespace

// The match is exact and case-sensitive. The span points into the static tables, so the caller
// owns nothing and may keep it.
std::span<const MonkeyScreen> monkeyScreens(std::string_view variant) {
    if (variant == "3d") return screens3d;
    if (variant == "widget") return screensWidget;
    // With no rows the monkey finds no tap targets, and rolls below 35 fall through to a press at
    // a random point. No shop ever counts as showing either, so any drop in shopCoins would fail
    // the run.
    return {};
}

} // namespace lanechase
