// Shop navigation in the game's scene: opening from the main menu, page buttons that answer on
// release, the back button and back key, the balance headers and the dragged item lists.
#include "game/shop/ShopScriptCS.h"
#include "tests/game/shop/ShopScene.h"

#include <array>
#include <string>
#include <vector>

namespace {

using namespace shoptest;
using lanechase::ShopScriptCS;

// Drives the shop inside the loaded game scene with simulated taps, pointer moves and key presses,
// then checks page heights, texts and the script's reflected fields. A page at height 0 is on
// screen and one at 1000 is put away, so a page change shows as two heights trading places. A test
// calls load with the balance it needs, opens the shop or a page, acts, and reads the outcome.
// Tests that send raw pointer or key events run a frame after each one, because the scripts react
// to input only while frames run.
struct ShopNavigation : ShopScene {};

// The order matters: pageId(Page) indexes this array, and the creation test compares it slot by
// slot with the script's own page list. Moving an entry breaks both.
const char* const kPages[] = {"MenuGroup/Shop/ShopHome", "MenuGroup/Shop/CostumesShop",
                              "MenuGroup/Shop/PowerupsShop", "MenuGroup/Shop/UtilitiesShop",
                              "MenuGroup/Shop/MoreCoinsShop"};

TEST_F(ShopNavigation, TheShopIsClosedAndOffAtCreationWithEveryPageAndButtonFound) {
    load(1234);
    EXPECT_FALSE(shop->enabled());
    EXPECT_EQ(shop->getCurrentMenu(), -1);
    for (const char* page : kPages) EXPECT_FLOAT_EQ(heightOf(page), 1000.0f) << page;
    // The entries are compared by address, so a page sitting in the wrong slot fails as well as
    // one that was not found.
    const auto& pages = field<std::array<engine::GameObject*, 5>>(*shop, "tShopMenuTransforms");
    for (std::size_t p = 0; p < pages.size(); ++p) EXPECT_EQ(pages[p], &object(kPages[p]));
    const std::vector<std::pair<const char*, std::size_t>> lists{{"tShopHomeButtons", 5},
                                                                 {"tShopCostumesButtons", 1},
                                                                 {"tShopPowerupsButtons", 1},
                                                                 {"tShopUtilitiesButtons", 1},
                                                                 {"tShopIAPButtons", 1}};
    for (const auto& [list, size] : lists) {
        const auto& buttons = field<std::vector<engine::GameObject*>>(*shop, list);
        EXPECT_EQ(buttons.size(), size) << list;
        for (engine::GameObject* b : buttons) EXPECT_NE(b, nullptr) << list;
    }
    // The size and null checks above would accept buttons in any order; these two pin the last
    // home button and the single button of the coin page to their slots.
    EXPECT_EQ(field<std::vector<engine::GameObject*>>(*shop, "tShopHomeButtons")[4],
              &object("MenuGroup/Shop/ShopHome/Buttons/Button_MoreCoins"));
    EXPECT_EQ(field<std::vector<engine::GameObject*>>(*shop, "tShopIAPButtons")[0],
              &object("MenuGroup/Shop/MoreCoinsShop/Button_Back"));
    // These references point to different types, so they are read through refGet, which needs no
    // type here. The lookup is asserted first because the next line dereferences its result.
    for (const char* c : {"HUDCamera", "hMenuScriptCS", "hInGameScriptCS", "hSoundManagerCS"}) {
        engine::FieldList fields;
        shop->reflect(fields);
        const engine::FieldRef* f = fields.find(c);
        ASSERT_NE(f, nullptr) << c;
        EXPECT_NE(f->refGet(f->ptr), nullptr) << c;
    }
    // The one report of the authored shop: the free costume has no price, which the check counts as a
    // missing one.
    int reports = 0;
    // Adds 1 for each captured line that holds the marker. The total shows there is no further
    // report, while the check on the text below shows which one it is.
    for (const std::string& l : e.log().captured()) reports += l.find("EXCEPTION: ") != std::string::npos;
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(
        logged("EXCEPTION: No cost assigned to the costume shop element. Check the user documentation."));
}

TEST_F(ShopNavigation, OpeningTheShopShowsTheHomePageWithTheBalanceInItsHeader) {
    load(6000);
    openShop();
    EXPECT_TRUE(shop->enabled());
    // The two scripts trade places: opening the shop switches the menu script off, and leaving it
    // switches the menu back on.
    EXPECT_FALSE(menu->enabled());
    EXPECT_FLOAT_EQ(heightOf("MenuGroup/Shop/ShopHome"), 0.0f);
    EXPECT_FLOAT_EQ(heightOf("MenuGroup/MainMenu"), 1000.0f);
    EXPECT_EQ(text("MenuGroup/Shop/ShopHome/CurrencyGroup/Text_Currency"), "6000");
}

// Each home button opens its page, whose list starts at the top and may travel 15 units per item.
struct PageCase {
    const char* button;
    Page page;
    // Path of the list that is dragged on this page, relative to MenuGroup/Shop.
    const char* group;
    // Number of items in the list, which sets how far it may travel.
    int items;
};
const PageCase kPageCases[] = {{"Button_Costumes", Page::Costumes, "CostumesShop/CostumeItemGroup", 3},
                               {"Button_Powerups", Page::Powerups, "PowerupsShop/PowerupsItemGroup", 2},
                               {"Button_Utilities", Page::Utilities, "UtilitiesShop/UtilitiesItemGroup", 4},
                               {"Button_MoreCoins", Page::IAPs, "MoreCoinsShop/IAPItemGroup", 5}};

TEST_F(ShopNavigation, EachHomeButtonOpensItsPageAndItsBackButtonReturnsHome) {
    load(321);
    for (const PageCase& c : kPageCases) {
        SCOPED_TRACE(c.button);
        // Only the first pass has to open the shop, since the current page is -1 after load. Later
        // passes start on the home page, where the previous back button left them.
        if (shop->getCurrentMenu() != pageId(Page::ShopHome)) openShop();
        tap(std::string("MenuGroup/Shop/ShopHome/Buttons/") + c.button);
        ASSERT_EQ(shop->getCurrentMenu(), pageId(c.page));
        const std::string page = kPages[pageId(c.page)];
        EXPECT_FLOAT_EQ(heightOf(page), 0.0f);
        EXPECT_FLOAT_EQ(heightOf("MenuGroup/Shop/ShopHome"), 1000.0f);
        EXPECT_EQ(text(page + "/CurrencyGroup/Text_Currency"), "321");
        // currentTab is the list group that belongs to the open page; it has to be null again once
        // the home page is back, as that page has no list.
        EXPECT_EQ(field<engine::GameObject*>(*shop, "currentTab"),
                  &object("MenuGroup/Shop/" + std::string(c.group)));
        // With 15 units per item the limits come to 45 for 3 costumes, 30 for 2 power-ups, 60 for
        // 4 utilities and 75 for 5 coin packs.
        EXPECT_FLOAT_EQ(field<float>(*shop, "scrollUpperLimit"), 15.0f * c.items);
        tap(page + "/Button_Back");
        EXPECT_EQ(shop->getCurrentMenu(), pageId(Page::ShopHome));
        EXPECT_FLOAT_EQ(heightOf(page), 1000.0f);
        EXPECT_FLOAT_EQ(heightOf("MenuGroup/Shop/ShopHome"), 0.0f);
        EXPECT_EQ(field<engine::GameObject*>(*shop, "currentTab"), nullptr);
    }
}

TEST_F(ShopNavigation, APageButtonActsOnTheReleaseNotThePress) {
    load();
    openShop();
    const glm::vec2 button = pointOf("MenuGroup/Shop/ShopHome/Buttons/Button_Powerups");
    e.input().pointerDown(button);
    frames(1);
    // 1 means a press is being followed; the release brings it back to 0.
    EXPECT_EQ(field<int>(*shop, "iTapState"), 1);
    // Ten more frames with the pointer still down show that holding the button for a while does
    // not trigger it either.
    frames(10);
    EXPECT_EQ(shop->getCurrentMenu(), pageId(Page::ShopHome)) << "held: nothing yet";
    e.input().pointerUp(button);
    frames(1);
    EXPECT_EQ(shop->getCurrentMenu(), pageId(Page::Powerups));
    EXPECT_EQ(field<int>(*shop, "iTapState"), 0);
    // The last tapped button stays remembered after the release; it is not cleared together with
    // the tap state.
    EXPECT_EQ(field<engine::GameObject*>(*shop, "tTappedButtonTransform"),
              &object("MenuGroup/Shop/ShopHome/Buttons/Button_Powerups"));
}

TEST_F(ShopNavigation, ATapOnNothingOrOnAnotherPagesButtonChangesNothing) {
    load();
    openShop();
    tapAt({20, 960}); // the empty side of the home page
    EXPECT_EQ(shop->getCurrentMenu(), pageId(Page::ShopHome));
    EXPECT_EQ(field<int>(*shop, "iTapState"), 0);
    tap("MenuGroup/Shop/ShopHome/CurrencyGroup/Text_Currency"); // the header bar, not a button
    EXPECT_EQ(shop->getCurrentMenu(), pageId(Page::ShopHome));
    EXPECT_TRUE(shop->enabled());
}

TEST_F(ShopNavigation, TheHomeBackButtonLeavesForTheMainMenu) {
    load();
    openShop();
    tap("MenuGroup/Shop/ShopHome/Buttons/Button_Back");
    EXPECT_FALSE(shop->enabled());
    // -1 stands for no open page, the same value the shop has at creation.
    EXPECT_EQ(shop->getCurrentMenu(), -1);
    EXPECT_TRUE(menu->enabled());
    EXPECT_EQ(menu->getCurrentMenu(), static_cast<int>(lanechase::MenuScriptCS::MenuIDs::MainMenu));
    EXPECT_FLOAT_EQ(heightOf("MenuGroup/MainMenu"), 0.0f);
    EXPECT_FLOAT_EQ(heightOf("MenuGroup/Shop/ShopHome"), 1000.0f);
    // Switched off, the shop no longer follows the pointer.
    e.input().pointerDown({20, 960});
    // The state is read while the pointer is still down, because after a release it would be 0
    // even with the shop switched on.
    frames(1);
    EXPECT_EQ(field<int>(*shop, "iTapState"), 0);
}

TEST_F(ShopNavigation, TheBackKeyStepsBackFromAnItemPageThenLeavesTheShop) {
    load();
    openPage(Page::Utilities, "Button_Utilities");
    e.input().keyDown(engine::Key::Escape);
    frames(1);
    EXPECT_EQ(field<int>(*shop, "iAndroidBackTapState"), 1);
    EXPECT_EQ(shop->getCurrentMenu(), pageId(Page::Utilities)) << "acts once the key is up";
    e.input().keyUp(engine::Key::Escape);
    frames(1);
    EXPECT_EQ(shop->getCurrentMenu(), pageId(Page::ShopHome));
    EXPECT_FLOAT_EQ(heightOf("MenuGroup/Shop/UtilitiesShop"), 1000.0f);
    // On the home page the same key leaves the shop, so getting out from an item page takes two
    // presses.
    backKey();
    EXPECT_FALSE(shop->enabled());
    EXPECT_EQ(menu->getCurrentMenu(), static_cast<int>(lanechase::MenuScriptCS::MenuIDs::MainMenu));
}

TEST_F(ShopNavigation, TheBackKeyWithNoPageOpenReachesNoHandler) {
    load();
    // The scripts are switched by hand instead of through openShop, which would show the home
    // page. This leaves the shop enabled while its current page is still -1.
    menu->setMenuScriptStatus(false);
    shop->setShopScriptEnabled(true);
    backKey();
    EXPECT_EQ(shop->getCurrentMenu(), -1);
    // The key press is still followed through to its release, so the state does not stay stuck at
    // 1 when no page takes it.
    EXPECT_EQ(field<int>(*shop, "iAndroidBackTapState"), 0);
    EXPECT_TRUE(shop->enabled()) << "nothing left the shop";
    EXPECT_FALSE(menu->enabled());
}

// The list follows the finger at a fifth of its travel, within [0, 15 per item].
TEST_F(ShopNavigation, DraggingTheListMovesItsGroupAtAFifthOfTheFingerWithinItsLimits) {
    load();
    openPage(Page::IAPs, "Button_MoreCoins");
    const std::string group = "MenuGroup/Shop/MoreCoinsShop/IAPItemGroup";
    const float x = 60; // the left edge of the list, clear of every button
    // Absolute pointer height; each step adds its move to it, since pointerMove takes a position
    // and not a distance.
    float y = 1000;
    e.input().pointerDown({x, y});
    frames(1);
    EXPECT_EQ(field<int>(*shop, "iScrollState"), 1);
    EXPECT_FLOAT_EQ(localHeightOf(group), 0.0f);
    struct Step {
        float move;     // pixels upward
        float expected; // local height afterwards
    };
    // Each step starts from the height the last one left. The ignored pixel is lost, not saved up:
    // the next 20 down give 10 - 4 = 6, not 6.2. Travel past a limit is dropped too: 6 - 20 is
    // held at 0, and the next 200 up give exactly 40. Another 200 would reach 80 and is held at
    // 75.
    const Step steps[] = {
        {50, 10},             // up: + 50 * 0.2
        {1, 10},              // a pixel is below the threshold
        {-20, 6},             // down
        {-100, 0},            // held at the lower limit
        {200, 40}, {200, 75}, // held at 5 items * 15
        {-25, 70},
    };
    for (const Step& s : steps) {
        y += s.move;
        e.input().pointerMove({x, y});
        frames(1);
        EXPECT_NEAR(localHeightOf(group), s.expected, 1e-3) << "after moving " << s.move;
    }
    EXPECT_FLOAT_EQ(object(group).transform().localPosition().x, 0.0f);
    e.input().pointerUp({x, y});
    frames(1);
    EXPECT_EQ(field<int>(*shop, "iScrollState"), 0);
    EXPECT_EQ(shop->getCurrentMenu(), pageId(Page::IAPs)) << "the release hit no button";
    // Opening the page again puts the list back at the top.
    tap("MenuGroup/Shop/MoreCoinsShop/Button_Back");
    // The drag ended at 70, so a height of 0 here can only come from the page being opened again.
    tap("MenuGroup/Shop/ShopHome/Buttons/Button_MoreCoins");
    EXPECT_FLOAT_EQ(localHeightOf(group), 0.0f);
}

TEST_F(ShopNavigation, OpeningAnItemPageSwitchesItsItemsOnAndClosingItSwitchesThemOff) {
    load();
    const char* utility = "MenuGroup/Shop/UtilitiesShop/UtilitiesItemGroup/UtilityItem1";
    const char* pack = "MenuGroup/Shop/MoreCoinsShop/IAPItemGroup/IAPItem1";
    // Gives the enabled state of the first component whose type name starts with "Shop", and false
    // if the object has none.
    auto enabledAt = [this](const char* path) {
        for (const auto& c : object(path).components())
            if (std::string_view(c->typeName()).rfind("Shop", 0) == 0) return c->enabled();
        return false;
    };
    EXPECT_FALSE(enabledAt(utility));
    EXPECT_FALSE(enabledAt(pack));
    EXPECT_TRUE(enabledAt("MenuGroup/Shop/CostumesShop/CostumeItemGroup/CostumeItem1")) << "costumes stay on";
    openPage(Page::Utilities, "Button_Utilities");
    EXPECT_TRUE(enabledAt(utility));
    // Opening one page leaves the items of the other pages switched off.
    EXPECT_FALSE(enabledAt(pack));
    tap("MenuGroup/Shop/UtilitiesShop/Button_Back");
    EXPECT_FALSE(enabledAt(utility));
}

} // namespace
