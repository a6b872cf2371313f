// The widget shop as the command line runs it: the items pay from the run's coin count ("coins"),
// not the shop balance ("shopCoins"). A replay buys and equips a costume, buys a power-up level,
// a utility and a coin pack, while --watch reports the store, the panel shown and the coin headers.
// A bought costume survives the scene being built again and a new process.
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
const std::string kShop = kAnchor + "Shop/";
const std::string kMenu = "UI Root (2D):WidgetMenuScript.CurrentMenu";
const std::string kEthanButton = kShop + "ShopCostumes/Costume_Ethan/Button_BuyEquip/Label:UiLabel.text";
const std::string kLevel = kShop + "ShopPowerups/Powerup_Magnet/Text_ItemLevel:UiLabel.text";

std::string header(const std::string& panel) {
    return kShop + panel + "/Text_Currency:UiLabel.text";
}

// The stored keys the shop items of either family could write, besides the coin count.
const std::vector<std::string> kOtherKeys{"pref:shopCoins", "pref:Player1",       "pref:Player2",
                                          "pref:MyPlayer",  "pref:EquipedPlayer", "pref:currentPowerLevel"};

struct WidgetShopEndToEnd : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("lanechase-widget-shop-e2e-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // A returning player (the policy notice acknowledged) with these options (stored prefs, watches).
    Output play(const std::string& options, const std::string& replay, int frames) {
        const fs::path file = dir / "shop.replay";
        std::ofstream(file) << replay;
        std::string watches;
        std::vector<std::string> watched{"pref:coins",           kMenu,
                                         kEthanButton,           kLevel,
                                         header("ShopHome"),     header("ShopCostumes"),
                                         header("ShopPowerups"), header("ShopUtilities"),
                                         header("ShopIAPs")};
        watched.insert(watched.end(), kOtherKeys.begin(), kOtherKeys.end());
        for (const std::string& w : watched) watches += " --watch '" + w + "'";
        return runGame("--variant widget --headless --size 540x960 --seed 3 --frames " +
                       std::to_string(frames) + " --data-dir " + (dir / "data").string() +
                       " --pref Policy=1 " + options + " --replay " + file.string() + watches);
    }
};

std::string tapAt(int frame, const std::string& path) {
    return std::to_string(frame) + " tap " + kAnchor + path + "\n";
}

int menuOf(const nlohmann::json& sample) {
    static const std::vector<std::string> names{
        "MainMenu",         "PauseMenu", "GameOverMenu", "InstructionsMenu", "SettingsMenu", "MissionsMenu",
        "AchievementsMenu", "ShopHome",  "ShopCostumes", "ShopIAPs",         "ShopPowerups", "ShopUtilities"};
    const std::string name = sample[kMenu].get<std::string>();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    return -1;
}

constexpr int kMainMenu = 0, kShopHome = 7, kShopCostumes = 8, kShopIAPs = 9, kShopPowerups = 10,
              kShopUtilities = 11;

TEST_F(WidgetShopEndToEnd, TheShopBalanceAloneBuysNothing) {
    std::string r;
    r += tapAt(20, "MainMenu/Button_Shop");
    r += tapAt(30, "Shop/ShopHome/Button_Costumes");
    r += tapAt(40, "Shop/ShopCostumes/Costume_Ethan/Button_BuyEquip");
    r += tapAt(50, "Shop/ShopCostumes/Button_Home");
    r += tapAt(60, "Shop/ShopHome/Button_Powerups");
    r += tapAt(70, "Shop/ShopPowerups/Powerup_Magnet");
    const Output out = play("--pref shopCoins=6000", r, 80);
    ASSERT_EQ(out.status, 0) << out.text;
    ASSERT_EQ(out.samples.size(), 80u) << out.text;
    const auto& last = out.samples.back();
    EXPECT_EQ(menuOf(out.samples[45]), kShopCostumes) << "the costume was refused: the panel stays";
    EXPECT_EQ(out.samples[45][kEthanButton], "BUY");
    EXPECT_EQ(out.samples[45][header("ShopCostumes")], "0") << "the header shows the coin count";
    EXPECT_EQ(menuOf(last), kShopPowerups);
    EXPECT_EQ(last[kLevel], "Level 1") << "the upgrade was refused";
    EXPECT_EQ(last["pref:shopCoins"], 6000);
    EXPECT_TRUE(last["pref:coins"].is_null() || last["pref:coins"] == 0);
}

TEST_F(WidgetShopEndToEnd, TheCoinCountPaysForACostumeAnUpgradeAUtilityAndACoinPackAddsToIt) {
    std::string r;
    r += tapAt(20, "MainMenu/Button_Shop");
    r += tapAt(30, "Shop/ShopHome/Button_Costumes");
    r += tapAt(40, "Shop/ShopCostumes/Costume_Ethan/Button_BuyEquip"); // bought: 2000
    r += tapAt(50, "MainMenu/Button_Shop");
    r += tapAt(60, "Shop/ShopHome/Button_Costumes");
    r += tapAt(70, "Shop/ShopCostumes/Costume_Ethan/Button_BuyEquip"); // owned: equipped free
    r += tapAt(80, "MainMenu/Button_Shop");
    r += tapAt(90, "Shop/ShopHome/Button_Powerups");
    r += tapAt(100, "Shop/ShopPowerups/Powerup_Magnet"); // 500
    r += tapAt(110, "Shop/ShopPowerups/Button_Home");
    r += tapAt(120, "Shop/ShopHome/Button_Utilities");
    r += tapAt(130, "Shop/ShopUtilities/Utility_1"); // 300
    r += tapAt(140, "Shop/ShopUtilities/Button_Home");
    r += tapAt(150, "Shop/ShopHome/Button_IAPs");
    r += tapAt(160, "Shop/ShopIAPs/CoinPack_1"); // +1000
    const int frames = 170;
    const Output out = play("--pref coins=6000 --pref shopCoins=777", r, frames);
    ASSERT_EQ(out.status, 0) << out.text;
    ASSERT_EQ(out.samples.size(), static_cast<std::size_t>(frames)) << out.text;
    auto at = [&](int frame) { return out.samples[static_cast<std::size_t>(frame)]; };

    EXPECT_EQ(menuOf(at(25)), kShopHome);
    EXPECT_EQ(at(25)[header("ShopHome")], "6000");
    EXPECT_EQ(menuOf(at(35)), kShopCostumes);
    EXPECT_EQ(at(35)[header("ShopCostumes")], "6000");
    EXPECT_EQ(at(35)[kEthanButton], "BUY");

    // Bought: paid from the coin count, and back on the main menu.
    EXPECT_EQ(at(39)["pref:coins"], 6000);
    EXPECT_EQ(at(45)["pref:coins"], 4000);
    EXPECT_EQ(menuOf(at(45)), kMainMenu);
    EXPECT_EQ(at(45)[kEthanButton], "EQUIP");

    // Owned: equipped again at no charge; the header shows the lowered count.
    EXPECT_EQ(at(65)[header("ShopCostumes")], "4000");
    EXPECT_EQ(at(75)["pref:coins"], 4000);
    EXPECT_EQ(menuOf(at(75)), kMainMenu);

    // A magnet level: one level up, paid from the coin count, the header refreshed on the panel.
    EXPECT_EQ(at(95)[kLevel], "Level 1");
    EXPECT_EQ(at(105)["pref:coins"], 3500);
    EXPECT_EQ(at(105)[kLevel], "Level 2");
    EXPECT_EQ(at(105)[header("ShopPowerups")], "3500");
    EXPECT_EQ(menuOf(at(105)), kShopPowerups);

    // A utility: paid, nothing else.
    EXPECT_EQ(menuOf(at(125)), kShopUtilities);
    EXPECT_EQ(at(135)["pref:coins"], 3200);
    EXPECT_EQ(at(135)[header("ShopUtilities")], "3200");

    // A coin pack: its reward added, no payment taken.
    EXPECT_EQ(menuOf(at(155)), kShopIAPs);
    EXPECT_EQ(at(155)[header("ShopIAPs")], "3200");
    EXPECT_EQ(at(165)["pref:coins"], 4200);
    EXPECT_EQ(at(165)[header("ShopIAPs")], "4200");

    // Besides the coin count only the costume was stored, as the 3D-text shop stores it: the shop
    // balance is untouched and no upgrade level is recorded.
    const auto& last = out.samples.back();
    EXPECT_EQ(last["pref:shopCoins"], 777);
    EXPECT_EQ(last["pref:Player1"], 1);
    EXPECT_EQ(last["pref:MyPlayer"], 1);
    EXPECT_EQ(last["pref:EquipedPlayer"], "Ethan");
    EXPECT_TRUE(last["pref:Player2"].is_null());
    EXPECT_TRUE(last["pref:currentPowerLevel"].is_null());
}

const std::string kBody = "Player/PlayerRotation/PlayerMesh/Prisoner/Body/";
const std::string kEthanShown = kBody + "Ethan:active";
const std::string kWilliamShown = kBody + "William:active";
const std::string kEthanTorso = kBody + "Ethan/Torso:MeshRenderer.material";

TEST_F(WidgetShopEndToEnd, ABoughtCostumeIsStillBoughtAndWornAfterHomeAndAfterARestart) {
    const std::string riders =
        " --watch '" + kEthanShown + "' --watch '" + kWilliamShown + "' --watch '" + kEthanTorso + "'";
    std::string r;
    r += tapAt(20, "MainMenu/Button_Shop");
    r += tapAt(30, "Shop/ShopHome/Button_Costumes");
    r += tapAt(40, "Shop/ShopCostumes/Costume_Ethan/Button_BuyEquip");
    r += tapAt(50, "MainMenu/Button_TapToPlay");
    r += tapAt(110, "HUDGroup/Button_Pause");
    r += tapAt(130, "PauseMenu/Button_Home"); // the scene is built again
    r += tapAt(150, "MainMenu/Button_Shop");
    r += tapAt(160, "Shop/ShopHome/Button_Costumes");
    const int frames = 170;
    const Output first = play("--pref coins=6000" + riders, r, frames);
    ASSERT_EQ(first.status, 0) << first.text;
    ASSERT_EQ(first.samples.size(), static_cast<std::size_t>(frames)) << first.text;
    auto at = [&](int frame) { return first.samples[static_cast<std::size_t>(frame)]; };

    EXPECT_TRUE(at(35)[kWilliamShown].get<bool>());
    EXPECT_FALSE(at(35)[kEthanShown].get<bool>());
    EXPECT_EQ(at(35)[kEthanTorso]["texture"], "");
    // Bought: the rider is Ethan in his costume at once.
    EXPECT_EQ(at(45)["pref:coins"], 4000);
    EXPECT_TRUE(at(45)[kEthanShown].get<bool>());
    EXPECT_FALSE(at(45)[kWilliamShown].get<bool>());
    EXPECT_EQ(at(45)[kEthanTorso]["texture"], "costume-ethan");
    EXPECT_EQ(menuOf(at(140)), kMainMenu) << "home from the pause panel";
    // After the scene is built again: the same rider, costume and coin count, and still owned.
    for (const int frame : {140, 168}) {
        EXPECT_TRUE(at(frame)[kEthanShown].get<bool>()) << frame;
        EXPECT_FALSE(at(frame)[kWilliamShown].get<bool>()) << frame;
        EXPECT_EQ(at(frame)[kEthanTorso]["texture"], "costume-ethan") << frame;
        EXPECT_EQ(at(frame)["pref:coins"], 4000) << frame;
    }
    EXPECT_EQ(menuOf(at(168)), kShopCostumes);
    EXPECT_EQ(at(168)[kEthanButton], "EQUIP");

    // A new process on the same data: equipped and owned still; equipping again is free.
    std::string again;
    again += tapAt(20, "MainMenu/Button_Shop");
    again += tapAt(30, "Shop/ShopHome/Button_Costumes");
    again += tapAt(40, "Shop/ShopCostumes/Costume_Ethan/Button_BuyEquip");
    const Output second = play(riders, again, 50);
    ASSERT_EQ(second.status, 0) << second.text;
    ASSERT_EQ(second.samples.size(), 50u) << second.text;
    const auto& start = second.samples[1];
    EXPECT_TRUE(start[kEthanShown].get<bool>());
    EXPECT_FALSE(start[kWilliamShown].get<bool>());
    EXPECT_EQ(start[kEthanTorso]["texture"], "costume-ethan");
    EXPECT_EQ(start["pref:coins"], 4000);
    EXPECT_EQ(second.samples[35][kEthanButton], "EQUIP");
    const auto& last = second.samples.back();
    EXPECT_EQ(last["pref:coins"], 4000);
    EXPECT_EQ(menuOf(last), kMainMenu);
    EXPECT_TRUE(last[kEthanShown].get<bool>());
}

} // namespace
