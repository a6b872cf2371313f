// The shop's items in the game's scene: what each one costs, what buying it stores and shows, and
// that an item acts while the finger is still down.
#include "engine/render/MeshRenderer.h"
#include "game/pickups/PowerupsMainControllerCS.h"
#include "game/shop/ShopCostumeScriptCS.h"
#include "game/shop/ShopPowerupScriptCS.h"
#include "tests/game/shop/ShopScene.h"

#include <array>
#include <string>

namespace {

using namespace shoptest;

// Adds the paths of the shop's items and two common checks to the loaded scene. Each test calls
// load() with a balance, opens a page, taps, and then compares what is stored with what is shown.
struct ShopItems : ShopScene {
    static std::string costume(int n) {
        return "MenuGroup/Shop/CostumesShop/CostumeItemGroup/CostumeItem" + std::to_string(n);
    }
    static std::string character(const char* name) {
        return std::string("MenuGroup/Shop/CostumesShop/Characters/") + name;
    }
    static constexpr const char* kMagnet = "MenuGroup/Shop/PowerupsShop/PowerupsItemGroup/PowerupItem1";
    static constexpr const char* kMoneyCanvas = "MenuGroup/Shop/CostumesShop/MoneyCanvas";
    // Gives -1 for a key that was never stored, which tells it apart from a stored 0.
    int storedInt(const char* key) { return e.store().getInt(key, -1); }
    // True when the menus have fully changed places: the shop script is off, the menu script is
    // on, the main menu is at height 0, the costume page is parked at 1000 and no shop page is
    // current.
    bool onTheMainMenu() {
        return !shop->enabled() && menu->enabled() && heightOf("MenuGroup/MainMenu") == 0.0f &&
               heightOf("MenuGroup/Shop/CostumesShop") == 1000.0f && shop->getCurrentMenu() == -1;
    }
};

// Buying each bought costume: the price comes off the shop balance, the character shows and the
// choice is recorded for the run.
struct CostumeCase {
    int item;
    int balance;
    // The balance after the purchase, so balance minus left is the price: 2000 for item 2 and 5000
    // for item 3.
    int left;
    int myPlayer;
    const char* ownedKey;
    const char* character;
};
// Covers both prices with coins to spare and with exactly the price, where the balance must end at
// 0 and the purchase still goes through.
const CostumeCase kCostumeCases[] = {{2, 6000, 4000, 1, "Player1", "Ethan"},
                                     {3, 6000, 1000, 2, "Player2", "Jake"},
                                     {3, 5000, 0, 2, "Player2", "Jake"}, // exactly the price is enough
                                     {2, 2000, 0, 1, "Player1", "Ethan"}};

struct CostumePurchase : ShopItems, testing::WithParamInterface<CostumeCase> {};

TEST_P(CostumePurchase, BuyingACostumeStoresItShowsItsCharacterAndLeavesTheShop) {
    const CostumeCase& c = GetParam();
    load(c.balance);
    openPage(Page::Costumes, "Button_Costumes");
    EXPECT_TRUE(shown(costume(c.item) + "/Buttons/Button_Buy"));
    EXPECT_FALSE(shown(costume(c.item) + "/Buttons/Button_Equip"));
    tap(costume(c.item) + "/Buttons/Button_Buy");
    EXPECT_EQ(storedInt("shopCoins"), c.left);
    EXPECT_EQ(storedInt("MyPlayer"), c.myPlayer);
    EXPECT_EQ(storedInt(c.ownedKey), 1);
    // The other costume's key must stay unset, so buying one does not unlock both.
    EXPECT_EQ(storedInt(c.item == 2 ? "Player2" : "Player1"), -1);
    // Exactly one of the three characters may be visible, which also checks that the previous one
    // was hidden.
    for (const char* name : {"William", "Ethan", "Jake"})
        EXPECT_EQ(shown(character(name)), std::string(name) == c.character) << name;
    EXPECT_FALSE(shown(costume(c.item) + "/Buttons/Button_Buy"));
    EXPECT_TRUE(shown(costume(c.item) + "/Buttons/Button_Equip"));
    EXPECT_TRUE(onTheMainMenu());
    EXPECT_FALSE(shown(kMoneyCanvas));
}

INSTANTIATE_TEST_SUITE_P(Prices, CostumePurchase, testing::ValuesIn(kCostumeCases));

TEST_F(ShopItems, ACostumeBeyondTheBalanceShowsTheNotEnoughCoinsPanelAndStoresNothing) {
    load(100);
    openPage(Page::Costumes, "Button_Costumes");
    EXPECT_FALSE(shown(kMoneyCanvas));
    tap(costume(2) + "/Buttons/Button_Buy");
    EXPECT_TRUE(shown(kMoneyCanvas));
    EXPECT_EQ(storedInt("shopCoins"), 100);
    for (const char* key : {"MyPlayer", "Player1", "Player2", "EquipedPlayer"})
        EXPECT_FALSE(stored(key)) << key;
    EXPECT_TRUE(shown(character("William")));
    EXPECT_FALSE(shown(character("Ethan")));
    EXPECT_EQ(shop->getCurrentMenu(), pageId(Page::Costumes)) << "still in the shop";
    // Its OK button puts the panel away.
    tap(kMoneyCanvas + std::string("/Button_Okay"));
    EXPECT_FALSE(shown(kMoneyCanvas));
    EXPECT_EQ(shop->getCurrentMenu(), pageId(Page::Costumes));
}

TEST_F(ShopItems, AnItemActsWhileTheFingerIsStillDown) {
    load(6000);
    openPage(Page::Costumes, "Button_Costumes");
    // The point is kept for the release, because the purchase moves the page away before the
    // finger is lifted.
    const glm::vec2 buy = pointOf(costume(2) + "/Buttons/Button_Buy");
    // Uses the input directly, as tap() would also release the finger before anything could be
    // checked.
    e.input().pointerDown(buy);
    frames(1);
    EXPECT_EQ(storedInt("shopCoins"), 4000) << "bought before the release";
    // The tap state is 2 while the finger is held and goes back to 0 after the release.
    EXPECT_EQ(field<int>(component<lanechase::ShopCostumeScriptCS>(costume(2)), "iTapState"), 2);
    // If holding repeated the purchase, these frames would take the balance from 4000 to 2000 or
    // lower.
    frames(5);
    e.input().pointerUp(buy);
    frames(1);
    EXPECT_EQ(field<int>(component<lanechase::ShopCostumeScriptCS>(costume(2)), "iTapState"), 0);
    EXPECT_EQ(storedInt("shopCoins"), 4000) << "bought once";
}

TEST_F(ShopItems, TheFreeCostumeCostsNothingRecordsItselfAndStillLeaves) {
    load(700);
    openPage(Page::Costumes, "Button_Costumes");
    // The free costume is owned: at creation its buy button is put away for its equip button.
    EXPECT_FALSE(shown(costume(1) + "/Buttons/Button_Buy"));
    EXPECT_TRUE(shown(costume(1) + "/Buttons/Button_Equip"));
    // load() has already exchanged the buttons, so they are put back by hand to make the buy
    // button reachable.
    object(costume(1) + "/Buttons/Button_Equip").setActive(false);
    object(costume(1) + "/Buttons/Button_Buy").setActive(true);
    tap(costume(1) + "/Buttons/Button_Buy");
    EXPECT_EQ(storedInt("MyPlayer"), 3);
    EXPECT_EQ(storedInt("shopCoins"), 700);
    EXPECT_TRUE(shown(character("William")));
    EXPECT_TRUE(onTheMainMenu());
}

TEST_F(ShopItems, ACostumeAtAnotherPriceIsPaidAndShownButRecordsNothing) {
    load(6000);
    // Changed after creation, so the tap must charge the current value: 6000 - 1234 = 4766. The
    // records go with the usual prices, which is why this costume is paid for but not stored as
    // owned.
    component<lanechase::ShopCostumeScriptCS>(costume(3)).costumeCost = 1234;
    openPage(Page::Costumes, "Button_Costumes");
    tap(costume(3) + "/Buttons/Button_Buy");
    EXPECT_EQ(storedInt("shopCoins"), 6000 - 1234);
    for (const char* key : {"MyPlayer", "Player1", "Player2"}) EXPECT_FALSE(stored(key)) << key;
    EXPECT_TRUE(shown(character("Jake")));
    EXPECT_TRUE(shown(costume(3) + "/Buttons/Button_Equip"));
    EXPECT_TRUE(onTheMainMenu());
}

TEST_F(ShopItems, OwnedCostumesOfferEquipWhichRecordsTheCharacterWithoutCharge) {
    // The ownership keys are written before the scene is built, because the items choose between
    // their Buy and Equip buttons at creation.
    load(900, {{"Player1", 1}, {"Player2", 1}});
    openPage(Page::Costumes, "Button_Costumes");
    for (int item : {2, 3}) {
        EXPECT_FALSE(shown(costume(item) + "/Buttons/Button_Buy")) << item;
        EXPECT_TRUE(shown(costume(item) + "/Buttons/Button_Equip")) << item;
    }
    tap(costume(3) + "/Buttons/Button_Equip");
    EXPECT_EQ(e.store().getString("EquipedPlayer", ""), "Jake");
    EXPECT_EQ(storedInt("shopCoins"), 900);
    EXPECT_TRUE(shown(character("Jake")));
    EXPECT_FALSE(shown(character("William")));
    EXPECT_TRUE(onTheMainMenu());
}

TEST_F(ShopItems, ACostumeWithoutItsMaterialReportsOnTapInsteadOfBuying) {
    load(6000);
    // Removed after load(), when the check at creation has already passed, so the message found
    // below can only come from the tap.
    component<lanechase::ShopCostumeScriptCS>(costume(2)).characterMaterial = nullptr;
    openPage(Page::Costumes, "Button_Costumes");
    tap(costume(2) + "/Buttons/Button_Buy");
    EXPECT_TRUE(logged("EXCEPTION: Character material not assigned to costume shop element. Check the user "
                       "documentation."));
    EXPECT_EQ(storedInt("shopCoins"), 6000);
    EXPECT_FALSE(stored("Player1"));
    // The refused tap left the costume page open, so the second item can be tried without opening
    // it again.
    component<lanechase::ShopCostumeScriptCS>(costume(3)).characterCostume.clear();
    tap(costume(3) + "/Buttons/Button_Buy");
    EXPECT_TRUE(logged("EXCEPTION: Character texture not assigned to costume shop element. Check the user "
                       "documentation."));
    EXPECT_FALSE(stored("Player2"));
    EXPECT_EQ(shop->getCurrentMenu(), pageId(Page::Costumes));
}

TEST_F(ShopItems, APowerupLevelLowersBothBalancesAndLengthensThePowerup) {
    load(6000);
    // The run's count starts at 0 here, so it stands at 200 before the purchase. Paying 500 takes
    // it to -300, because only the shop balance decides whether the level can be bought.
    run->alterCurrencyCount(200);
    auto& powerups = component<lanechase::PowerupsMainControllerCS>("Player");
    // Copied into a float, since field() returns a reference and the value changes with the
    // purchase.
    const float before = (field<std::array<float, 2>>(powerups, "fPowerupTotalDuration"))[0];
    EXPECT_EQ(text(std::string(kMagnet) + "/Text_ItemLevel"), "Level 0");
    EXPECT_EQ(text(std::string(kMagnet) + "/CostGroup/Text_Currency"), "500");
    openPage(Page::Powerups, "Button_Powerups");
    tap(std::string(kMagnet) + "/Buttons/Button_Buy");
    EXPECT_EQ(storedInt("shopCoins"), 5500);
    EXPECT_EQ(run->getCurrencyCount(), 200 - 500) << "the run's count may go below 0";
    // The label goes from "Level 0" straight to "Level 2": nothing is stored at first, and the
    // first purchase raises the level from one to two.
    EXPECT_EQ(storedInt("currentPowerLevel"), 2);
    EXPECT_EQ(text(std::string(kMagnet) + "/Text_ItemLevel"), "Level 2");
    EXPECT_EQ(text("MenuGroup/Shop/PowerupsShop/CurrencyGroup/Text_Currency"), "5500");
    const float after = (field<std::array<float, 2>>(powerups, "fPowerupTotalDuration"))[0];
    EXPECT_FLOAT_EQ(after, before + 3);
    EXPECT_EQ(shop->getCurrentMenu(), pageId(Page::Powerups)) << "the shop stays open";
}

TEST_F(ShopItems, APowerupStopsAtItsMaximumLevelCountedFromOneInEachLaunch) {
    load(100000, {{"currentPowerLevel", 4}});
    EXPECT_EQ(text(std::string(kMagnet) + "/Text_ItemLevel"), "Level 4") << "the stored level is shown";
    // With a limit of 5 the loop below taps 7 times. Four taps buy a level, for 2000 in all, and
    // the remaining three must cost nothing. The stored 4 is only displayed. If buying went on
    // from it, fewer levels would be paid for.
    const int max = component<lanechase::ShopPowerupScriptCS>(kMagnet).powerupUpgradeLevelMAX;
    openPage(Page::Powerups, "Button_Powerups");
    for (int i = 0; i < max + 2; ++i) tap(std::string(kMagnet) + "/Buttons/Button_Buy");
    EXPECT_EQ(storedInt("currentPowerLevel"), max);
    EXPECT_EQ(storedInt("shopCoins"), 100000 - (max - 1) * 500) << "max - 1 levels bought";
}

TEST_F(ShopItems, APowerupBeyondTheBalanceShowsThePanelAndChangesNothing) {
    // One coin short of the price of 500.
    load(499);
    openPage(Page::Powerups, "Button_Powerups");
    // Read after the page is open, so only the refused purchase lies between this value and the
    // check.
    const int coins = run->getCurrencyCount();
    tap(std::string(kMagnet) + "/Buttons/Button_Buy");
    EXPECT_TRUE(shown("MenuGroup/Shop/PowerupsShop/MoneyCanvas"));
    EXPECT_EQ(storedInt("shopCoins"), 499);
    EXPECT_FALSE(stored("currentPowerLevel"));
    EXPECT_EQ(run->getCurrencyCount(), coins);
}

TEST_F(ShopItems, AUtilityIsPaidFromTheRunsCoinCountWhenItCoversThePrice) {
    load(50);
    // alterCurrencyCount() takes a difference, not a total, so the current count is subtracted to
    // arrive at 700.
    run->alterCurrencyCount(700 - run->getCurrencyCount());
    const std::string group = "MenuGroup/Shop/UtilitiesShop/UtilitiesItemGroup/";
    EXPECT_EQ(text(group + "UtilityItem1/CostGroup/Text_Currency"), "300");
    openPage(Page::Utilities, "Button_Utilities");
    tap(group + "UtilityItem1/Buttons/Button_Buy"); // 300
    EXPECT_EQ(run->getCurrencyCount(), 400);
    // The count is 400 after the first purchase, so a price of 600 is refused and nothing changes.
    // The next 300 still fits and leaves 100.
    tap(group + "UtilityItem2/Buttons/Button_Buy"); // 600: too dear now
    EXPECT_EQ(run->getCurrencyCount(), 400);
    tap(group + "UtilityItem1/Buttons/Button_Buy");
    EXPECT_EQ(run->getCurrencyCount(), 100);
    // Even with a shop balance of 50, below both prices, the two purchases went through.
    EXPECT_EQ(storedInt("shopCoins"), 50) << "the shop balance is not touched";
    EXPECT_EQ(text("MenuGroup/Shop/UtilitiesShop/CurrencyGroup/Text_Currency"), "50");
}

TEST_F(ShopItems, EveryTapOnACoinPackAddsItsRewardAgain) {
    load(10);
    const std::string pack = "MenuGroup/Shop/MoreCoinsShop/IAPItemGroup/IAPItem1";
    EXPECT_EQ(text(pack + "/Item_Cost"), "$ 0.99");
    EXPECT_EQ(text(pack + "/ItemGroup/Text_Reward"), "1000");
    openPage(Page::IAPs, "Button_MoreCoins");
    // Taken as the starting point, so the check holds whatever the run has counted so far. Two
    // taps add 1000 each, to the run's count and not to the shop balance.
    const int coins = run->getCurrencyCount();
    tap(pack + "/Buttons/Button_Buy");
    tap(pack + "/Buttons/Button_Buy");
    EXPECT_EQ(run->getCurrencyCount(), coins + 2000);
    EXPECT_EQ(storedInt("shopCoins"), 10);
}

} // namespace
