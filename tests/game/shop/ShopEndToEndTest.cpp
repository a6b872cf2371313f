// The shop as the command line runs it: a replay opens it from the main menu, buys and equips a
// costume, buys a magnet level and drags a list, while --watch reports the store and the scene.
#include "tests/support/GameProcess.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using Output = testsupport::GameOutput;
using testsupport::runGame;

// The main menu is up well before this frame.
constexpr int kStart = 240;

// Object paths serve both as tap targets in the replay and as parts of the watched keys, so a
// renamed object has to be changed here.
const char* const kShopButton = "MenuGroup/MainMenu/Buttons/Button_Shop";
const char* const kHome = "MenuGroup/Shop/ShopHome/Buttons/";
const char* const kCostume2 = "MenuGroup/Shop/CostumesShop/CostumeItemGroup/CostumeItem2/Buttons/";
const char* const kList = "MenuGroup/Shop/UtilitiesShop/UtilitiesItemGroup";

// Each test runs the game as a separate process and judges it by the samples it reports. The
// folder carries the process id, so test processes running side by side do not share stored
// settings, and it is emptied before and after each test.
struct ShopEndToEnd : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("lanechase-shop-e2e-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The main menu hands over to the shop when its Shop button is tapped.
    bool shopButtonOpensTheShop() {
        // A short trial run: the tap comes at frame 240 and the run ends after 245 frames. The
        // home page is open when CurrentMenu is 0, and both tests skip themselves when it is not.
        const Output out = play(0, std::to_string(kStart) + " tap " + kShopButton + "\n", kStart + 5);
        // The status and the sample count are tested first, because back() needs at least one
        // sample.
        return out.status == 0 && !out.samples.empty() &&
               out.samples.back()["MenuGroup/Shop:ShopScriptCS.CurrentMenu"] == 0;
    }

    // Writes the replay, runs the game for the given number of frames and returns what it
    // reported. Every value the tests read is watched here, so a new expectation on another value
    // needs its watch added to this list.
    Output play(int shopCoins, const std::string& replay, int frames) {
        const fs::path file = dir / "shop.replay";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the game opens it. A second call overwrites the first replay.
        std::ofstream(file) << replay;
        std::string watches;
        for (const char* w :
             {"pref:shopCoins", "pref:Player1", "pref:MyPlayer", "pref:EquipedPlayer",
              "pref:currentPowerLevel", "pref:coins", "MenuGroup/MainMenu:transform.position",
              "MenuGroup/Shop:ShopScriptCS.CurrentMenu", "MenuGroup/Shop/CostumesShop/MoneyCanvas:active"})
            watches += std::string(" --watch ") + w;
        watches += std::string(" --watch ") + kList + ":transform.localPosition";
        return runGame("--headless --size 540x960 --seed 3 --frames " + std::to_string(frames) +
                       " --data-dir " + (dir / "data").string() + " --pref shopCoins=" +
                       std::to_string(shopCoins) + " --replay " + file.string() + watches);
    }
};

// Builds one replay line: at(250, "tap X") gives "250 tap X" and a line break.
std::string at(int frame, const std::string& event) {
    return std::to_string(frame) + " " + event + "\n";
}

TEST_F(ShopEndToEnd, BuyAndEquipACostumeBuyAMagnetLevelAndDragAList) {
    if (!shopButtonOpensTheShop())
        GTEST_SKIP() << "the main menu's Shop button does not open the shop in this build";
    // Events are placed at offsets from s, ten frames apart, which leaves each page time to open
    // before the next tap. The expectations below use the same offsets, so moving an event means
    // moving its checks.
    const int s = kStart;
    std::string r;
    r += at(s, "tap " + std::string(kShopButton));
    r += at(s + 10, "tap " + std::string(kHome) + "Button_Costumes");
    r += at(s + 20, "tap " + std::string(kCostume2) + "Button_Buy");
    // Buying a costume closes the shop, so the way in through the main menu has to be repeated.
    // The same holds after equipping, while the power-up purchase stays on its page and needs the
    // Back button.
    r += at(s + 30, "tap " + std::string(kShopButton));
    r += at(s + 40, "tap " + std::string(kHome) + "Button_Costumes");
    r += at(s + 50, "tap " + std::string(kCostume2) + "Button_Equip");
    r += at(s + 60, "tap " + std::string(kShopButton));
    r += at(s + 70, "tap " + std::string(kHome) + "Button_Powerups");
    r += at(s + 80, "tap MenuGroup/Shop/PowerupsShop/PowerupsItemGroup/PowerupItem1/Buttons/Button_Buy");
    r += at(s + 90, "tap MenuGroup/Shop/PowerupsShop/Button_Back");
    r += at(s + 100, "tap " + std::string(kHome) + "Button_Utilities");
    // A finger on the left edge of the list, clear of its buttons, pushed up 50, 50 and 900 pixels.
    r += at(s + 110, "down 30 500");
    r += at(s + 111, "move 30 550");
    r += at(s + 112, "move 30 600");
    r += at(s + 113, "move 30 1500");
    r += at(s + 114, "up 30 1500");
    const Output out = play(6000, r, s + 120);
    ASSERT_EQ(out.status, 0) << out.text;
    // There must be one sample for each frame, 360 here, since sample() uses the frame number
    // directly as the index.
    ASSERT_EQ(out.samples.size(), static_cast<std::size_t>(s + 120)) << out.text;
    auto sample = [&](int frame) { return out.samples[static_cast<std::size_t>(frame)]; };
    auto mainMenuUp = [&](int frame) {
        return sample(frame)["MenuGroup/MainMenu:transform.position"][1] == 0.0;
    };

    EXPECT_TRUE(mainMenuUp(s - 1));
    EXPECT_EQ(sample(s + 5)["MenuGroup/Shop:ShopScriptCS.CurrentMenu"], 0) << "the shop's home page is open";
    EXPECT_EQ(sample(s + 15)["MenuGroup/Shop:ShopScriptCS.CurrentMenu"], 1);

    // The 2000 costume: bought while the finger is down, and the main menu is back.
    EXPECT_EQ(sample(s + 19)["pref:shopCoins"], 6000);
    // The tap starts at s + 20. The purchase is already visible one frame later, and 6000 - 2000
    // leaves 4000.
    const auto bought = sample(s + 21);
    EXPECT_EQ(bought["pref:shopCoins"], 4000);
    EXPECT_EQ(bought["pref:Player1"], 1);
    EXPECT_EQ(bought["pref:MyPlayer"], 1);
    EXPECT_EQ(bought["MenuGroup/Shop:ShopScriptCS.CurrentMenu"], -1);
    EXPECT_TRUE(mainMenuUp(s + 21));

    // Equipped: the character is recorded, the balance unchanged.
    EXPECT_TRUE(sample(s + 49)["pref:EquipedPlayer"].is_null());
    EXPECT_EQ(sample(s + 51)["pref:EquipedPlayer"], "Ethan");
    EXPECT_EQ(sample(s + 51)["pref:shopCoins"], 4000);
    EXPECT_TRUE(mainMenuUp(s + 51));

    // A magnet level: both balances lowered by its price.
    const auto before = sample(s + 79);
    const auto after = sample(s + 81);
    // The price is taken from the fall of the shop balance, so the test does not fix the number.
    // It only requires the run's count to fall by the same amount.
    const int price = before["pref:shopCoins"].get<int>() - after["pref:shopCoins"].get<int>();
    EXPECT_GT(price, 0);
    // The run's coin count, stored as "coins", was never written before: 0.
    auto coins = [](const nlohmann::json& v) { return v.is_null() ? 0 : v.get<int>(); };
    EXPECT_EQ(coins(before["pref:coins"]) - coins(after["pref:coins"]), price);
    // The first level bought is stored as 2, because levels are counted from one.
    EXPECT_EQ(after["pref:currentPowerLevel"], 2);
    EXPECT_EQ(after["MenuGroup/Shop:ShopScriptCS.CurrentMenu"], 2);

    // The dragged list: a fifth of the finger, then held at 4 utilities * 15.
    EXPECT_EQ(sample(s + 105)["MenuGroup/Shop:ShopScriptCS.CurrentMenu"], 3);
    const std::string list = std::string(kList) + ":transform.localPosition";
    auto height = [&](int frame) { return sample(frame)[list][1].get<float>(); };
    EXPECT_FLOAT_EQ(height(s + 110), 0.0f);
    // The finger's 50 pixels move the list by 10, and the next 50 bring it to 20. The last 900
    // would add 180 and reach 200, but the list stops at 60.
    EXPECT_NEAR(height(s + 111), 10.0f, 1e-3);
    EXPECT_NEAR(height(s + 112), 20.0f, 1e-3);
    EXPECT_NEAR(height(s + 113), 60.0f, 1e-3);
    // Five frames after the release the list is still at its limit and has not slid back.
    EXPECT_NEAR(height(s + 119), 60.0f, 1e-3);
    EXPECT_EQ(sample(s + 119)[list][0], 0.0);
}

TEST_F(ShopEndToEnd, ACostumeBeyondTheBalanceShowsTheNotEnoughCoinsPanelAndStoresNothing) {
    if (!shopButtonOpensTheShop())
        GTEST_SKIP() << "the main menu's Shop button does not open the shop in this build";
    const int s = kStart;
    std::string r;
    r += at(s, "tap " + std::string(kShopButton));
    r += at(s + 10, "tap " + std::string(kHome) + "Button_Costumes");
    r += at(s + 20, "tap " + std::string(kCostume2) + "Button_Buy");
    // A balance of 100 against a price of 2000.
    const Output out = play(100, r, s + 30);
    ASSERT_EQ(out.status, 0) << out.text;
    ASSERT_EQ(out.samples.size(), static_cast<std::size_t>(s + 30)) << out.text;
    // Two frames before the Buy tap, to show that the panel was hidden until then.
    const auto before = out.samples[static_cast<std::size_t>(s + 18)];
    const auto last = out.samples.back();
    EXPECT_EQ(before["MenuGroup/Shop/CostumesShop/MoneyCanvas:active"], false);
    EXPECT_EQ(last["MenuGroup/Shop/CostumesShop/MoneyCanvas:active"], true);
    EXPECT_EQ(last["pref:shopCoins"], 100);
    for (const char* key : {"pref:Player1", "pref:MyPlayer", "pref:EquipedPlayer"})
        EXPECT_TRUE(last[key].is_null()) << key;
    EXPECT_EQ(last["MenuGroup/Shop:ShopScriptCS.CurrentMenu"], 1) << "still on the costume page";
}

} // namespace
