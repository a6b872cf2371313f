// The widget shop's items, clicked through the widget toolkit as a player taps them.
#include "engine/app/EngineComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/Project.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiTapPoint.h"
#include "engine/ui/UiWidget.h"
#include "game/audio/SoundManagerCS.h"
#include "game/common/GameComponents.h"
#include "game/interface/WidgetMenuScript.h"
#include "game/pickups/PowerupsMainControllerCS.h"
#include "game/run/InGameScriptCS.h"
#include "game/runner/CameraControllerCS.h"
#include "game/shop/ShopItemRules.h"
#include "game/shop/WidgetCostumeItemScript.h"
#include "game/shop/WidgetPowerupItemScript.h"
#include "game/shop/WidgetShopIAPItemScript.h"
#include "game/shop/WidgetUtilityItemScript.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

namespace fs = std::filesystem;
using Menu = lanechase::WidgetMenuScript::WidgetMenus;
using PowerUps = lanechase::PowerupsMainControllerCS::PowerUps;

// Builds a small widget shop in code and clicks its costumes, power-up upgrades, coin packs and
// utilities, and also checks the rules that store a costume purchase. WidgetShopRig fills the
// settings store, creates the player, character and panels, lets the test add its items, and runs
// the first frame. A test then opens the item's panel, because an item starts when its panel is
// first shown and can be tapped only while it is on screen. Results are read from the run's coin
// count, the store, the labels and the current panel; the separate shop balance has to stay
// untouched.
constexpr float kTick = 0.02f;

// Finds a reflected field by name and returns a reference into the component itself, so it stays
// usable after the local list is gone. The cast from the untyped pointer is unchecked: T must be
// exactly the field's type. An unknown name throws instead of giving a null reference.
template <class T> T& field(engine::Component& c, std::string_view name) {
    engine::FieldList fields;
    c.reflect(fields);
    const engine::FieldRef* f = fields.find(name);
    if (!f) throw std::runtime_error("no field " + std::string(name));
    return *static_cast<T*>(f->ptr);
}

// "Player" with the run state and power-ups, a character whose material the costumes dress, and the
// widget layer with the main menu and the four shop item panels, each with its balance header. Each
// item is a button on its panel with the children the items look for.
struct WidgetShopRig {
    // The objects and components behind the pointers below live in this engine's scene, so they
    // are borrowed and valid only as long as the rig.
    engine::Engine e;
    lanechase::InGameScriptCS* run = nullptr;
    lanechase::PowerupsMainControllerCS* powerups = nullptr;
    lanechase::WidgetMenuScript* menus = nullptr;
    engine::MeshRenderer* character = nullptr;
    // Parent of all panels; the paths given to panelOf, header and item start below it.
    engine::GameObject* anchor = nullptr;

    // Stored settings are written before the scene is built, as --pref does; then `build` adds
    // items below their panels before the first frame.
    explicit WidgetShopRig(int coins, const std::function<void(WidgetShopRig&)>& build) {
        e.log().setSink(nullptr);
        // Keeps the log lines in memory, where the configuration test counts the reported faults.
        e.log().setCapture(true);
        const fs::path content = fs::path(LANECHASE_SOURCE_DIR) / "content";
        // Loaded before the next line, which copies the project's fixed time step into the clock.
        e.project() = engine::Project::load(content / "project.json");
        e.time().fixedDeltaTime = e.project().fixedDeltaTime;
        e.app().screen = {540, 960, 160};
        e.store().setInt("coins", coins);
        // Large enough for any price used with this rig, the highest being 5000. An item that
        // wrongly paid from this balance would therefore succeed where the coin count is too low,
        // and the test would notice.
        e.store().setInt("shopCoins", 6000);
        engine::registerEngineComponents(e.registry());
        lanechase::registerGameComponents(e.registry());
        engine::Scene& s = e.scene();
        engine::GameObject& player = s.createObject("Player");
        run = &player.addComponent<lanechase::InGameScriptCS>();
        powerups = &player.addComponent<lanechase::PowerupsMainControllerCS>();
        s.createObject("SoundManager").addComponent<lanechase::SoundManagerCS>();
        s.createObject("Main Camera").addComponent<lanechase::CameraControllerCS>();
        character = &s.createObject("Character").addComponent<engine::MeshRenderer>();
        // The starting texture. A costume with the same texture counts as owned, and a refused
        // purchase leaves this one in place.
        character->setMainTexture("prisoner");

        engine::GameObject& root = s.createObject("UI Root (2D)");
        root.addComponent<engine::UiRoot>();
        menus = &root.addComponent<lanechase::WidgetMenuScript>();
        anchor = &widget(widget(root, "Camera"), "Anchor", {0, 0}, {0, 0}, true);
        panel("MainMenu");
        // A bare container without a balance label; the five panels created below it each get
        // their own.
        engine::GameObject& shop = widget(*anchor, "Shop", {0, 0}, {0, 0}, true);
        for (std::string_view name :
             {"ShopHome", "ShopCostumes", "ShopIAPs", "ShopPowerups", "ShopUtilities"})
            panel(name, &shop);
        build(*this);
        e.frame(kTick);
    }

    // Creates a child object with a widget on it. Containers are made with zero size and stretch
    // on, items and labels with a fixed size.
    static engine::GameObject& widget(engine::GameObject& parent, std::string_view name,
                                      glm::vec2 at = {0, 0}, glm::vec2 size = {100, 100},
                                      bool stretch = false) {
        engine::GameObject& o = parent.scene()->createObject(std::string(name), &parent);
        auto& w = o.addComponent<engine::UiWidget>();
        w.position = at;
        w.size = size;
        if (stretch) w.stretch = {1, 1};
        return o;
    }
    static engine::UiLabel& label(engine::GameObject& parent, std::string_view name) {
        return widget(parent, name, {0, 0}, {100, 40}).addComponent<engine::UiLabel>();
    }
    // Without a parent the panel goes directly under the anchor, so the anchor has to be set
    // before the first call.
    void panel(std::string_view name, engine::GameObject* parent = nullptr) {
        engine::GameObject& p = widget(parent ? *parent : *anchor, name, {0, 0}, {0, 0}, true);
        label(p, "Text_Currency");
    }
    engine::GameObject& panelOf(std::string_view path) {
        engine::GameObject* o = anchor->findChild(path);
        // Throws with the path, so a mistyped panel name is reported by name instead of ending in
        // a null dereference.
        if (!o) throw std::runtime_error("no panel " + std::string(path));
        return *o;
    }
    // An item button on a panel, `row` places it down the screen.
    template <class Item> Item& item(std::string_view panelPath, std::string_view name, int row) {
        // Row 0 sits at height 300 and row 1 at 150. With items 120 high that leaves a gap of 30,
        // so a tap on one item cannot land on its neighbour.
        engine::GameObject& o = widget(panelOf(panelPath), name, {0, 300 - 150.0f * row}, {400, 120});
        o.addComponent<engine::UiButton>();
        label(o, "Text_Cost");
        // The script is added last, when its button and cost label already exist. Callers set
        // prices and levels on the returned reference inside `build`, before the first frame runs.
        return o.addComponent<Item>();
    }

    // The extra frame lets items on a panel shown for the first time start and write their labels
    // before the test reads them.
    void open(Menu m) {
        menus->ShowMenu(m);
        e.frame(kTick);
    }
    // A finger pressed and lifted at the item's centre.
    void tap(engine::Component& item) {
        // Runs a frame first so that the tap point is taken after any change made since the last
        // one.
        e.frame(kTick);
        const std::optional<glm::vec2> at = engine::widgetTapPoint(item.gameObject());
        // A failed assertion returns from this method only; the calling test goes on, with the
        // failure recorded and no tap sent.
        ASSERT_TRUE(at.has_value()) << item.gameObject().name() << " is not shown";
        e.input().pointerDown(*at);
        // Press and release need a frame each, so the toolkit sees the button held and then
        // lifted.
        e.frame(kTick);
        e.input().pointerUp(*at);
        e.frame(kTick);
    }
    std::string header(std::string_view panelPath) {
        return panelOf(panelPath).findChild("Text_Currency")->getComponent<engine::UiLabel>()->text;
    }
    // The path must name an existing child that carries a label, as the result is dereferenced
    // directly.
    static std::string labelText(engine::Component& item, std::string_view path) {
        return item.gameObject().findChild(path)->getComponent<engine::UiLabel>()->text;
    }
};

lanechase::WidgetCostumeItemScript& costume(WidgetShopRig& r, std::string_view name, int row, int cost,
                                            std::string_view texture) {
    auto& c = r.item<lanechase::WidgetCostumeItemScript>("Shop/ShopCostumes", name, row);
    // Costumes made here share one character, so putting one on replaces the texture of another.
    c.characterMaterial = r.character;
    c.characterCostume = texture;
    c.costumeCost = cost;
    // This child only carries the BUY or EQUIP label. It has no button component; the click is
    // taken by the button on the item itself.
    engine::GameObject& button =
        WidgetShopRig::widget(c.gameObject(), "Button_BuyEquip", {120, 0}, {120, 60});
    WidgetShopRig::label(button, "Label");
    return c;
}

TEST(WidgetCostumeItemScript, BuysFromTheCoinCountDressesTheCharacterAndReturnsToTheMainMenu) {
    // Declared before the rig because its constructor runs the lambda that fills them in; they
    // point into the rig's scene.
    lanechase::WidgetCostumeItemScript* casual = nullptr;
    lanechase::WidgetCostumeItemScript* prisoner = nullptr;
    WidgetShopRig r(6000, [&](WidgetShopRig& rig) {
        // Its texture is the one the character already wears, which makes it owned although no
        // purchase is stored.
        prisoner = &costume(rig, "Prisoner", 0, 1, "prisoner");
        casual = &costume(rig, "Casual", 1, 2000, "casual");
    });
    r.open(Menu::ShopCostumes);
    EXPECT_EQ(WidgetShopRig::labelText(*prisoner, "Button_BuyEquip/Label"), "EQUIP")
        << "the material shows it";
    EXPECT_EQ(WidgetShopRig::labelText(*casual, "Button_BuyEquip/Label"), "BUY");
    EXPECT_EQ(WidgetShopRig::labelText(*casual, "Text_Cost"), "2000");
    EXPECT_EQ(r.header("Shop/ShopCostumes"), "6000");
    r.tap(*casual);
    EXPECT_EQ(r.run->getCurrencyCount(), 4000);
    EXPECT_EQ(r.e.store().getInt("coins", 0), 4000);
    EXPECT_EQ(r.e.store().getInt("shopCoins", 0), 6000) << "the widget shop leaves the shop balance alone";
    // Player1 is the owned flag that goes with a price of 2000.
    EXPECT_EQ(r.e.store().getInt("Player1", 0), 1) << "recorded as the 3D-text shop records it";
    EXPECT_EQ(r.e.store().getInt("MyPlayer", 0), 1);
    EXPECT_FALSE(r.e.store().hasKey("EquipedPlayer")) << "the material belongs to no rider's character";
    EXPECT_EQ(r.character->mainTexture(), "casual");
    EXPECT_EQ(WidgetShopRig::labelText(*casual, "Button_BuyEquip/Label"), "EQUIP");
    EXPECT_EQ(r.menus->getCurrentMenu(), Menu::MainMenu);
    EXPECT_TRUE(r.panelOf("MainMenu").activeSelf());
    EXPECT_FALSE(r.panelOf("Shop/ShopCostumes").activeSelf());

    // Owned costumes are put on again at no charge, each click.
    for (auto* item : {prisoner, casual}) {
        // Equipping returns to the main menu, so each pass has to open the panel again. The
        // character wears "casual" when the loop starts, then "prisoner", then "casual", so both
        // passes really change the texture.
        r.open(Menu::ShopCostumes);
        r.tap(*item);
        EXPECT_EQ(r.character->mainTexture(), field<std::string>(*item, "characterCostume"));
        EXPECT_EQ(r.run->getCurrencyCount(), 4000);
        EXPECT_EQ(r.menus->getCurrentMenu(), Menu::MainMenu);
    }
}

TEST(WidgetCostumeItemScript, ACoinCountBelowThePriceChangesNothingAndAnEqualOneIsEnough) {
    // One coin short and exactly enough: 1999 is refused and stays 1999, while 2000 pays and
    // leaves 0.
    for (const int coins : {1999, 2000}) {
        lanechase::WidgetCostumeItemScript* casual = nullptr;
        WidgetShopRig r(coins,
                        [&](WidgetShopRig& rig) { casual = &costume(rig, "Casual", 0, 2000, "casual"); });
        r.open(Menu::ShopCostumes);
        r.tap(*casual);
        const bool bought = coins >= 2000;
        EXPECT_EQ(r.run->getCurrencyCount(), bought ? 0 : coins) << coins;
        EXPECT_EQ(r.character->mainTexture(), bought ? "casual" : "prisoner") << coins;
        EXPECT_EQ(field<bool>(*casual, "costumeOwned"), bought) << coins;
        // A refused purchase leaves the costume panel open; a successful one goes to the main
        // menu.
        EXPECT_EQ(r.menus->getCurrentMenu(), bought ? Menu::MainMenu : Menu::ShopCostumes) << coins;
        EXPECT_EQ(r.panelOf("Shop/ShopCostumes").activeSelf(), !bought) << coins;
    }
}

TEST(WidgetCostumeItemScript, ACostumeTheStoreSaysWasBoughtIsOwnedAndPutOnFree) {
    struct Case {
        int cost;
        const char* key;
        int value;
        bool owned;
    };
    // The price decides which stored key counts: 2000 reads Player1, 5000 reads Player2, and 0
    // needs MyPlayer to be 3. Each price is also tried with a key or value that belongs to another
    // costume, which must not make it owned.
    const Case cases[] = {
        {2000, "Player1", 1, true},  {2000, "Player2", 1, false}, {5000, "Player2", 1, true},
        {5000, "Player1", 1, false}, {0, "MyPlayer", 3, true},    {0, "MyPlayer", 1, false},
    };
    for (const Case& c : cases) {
        lanechase::WidgetCostumeItemScript* item = nullptr;
        WidgetShopRig r(6000, [&](WidgetShopRig& rig) {
            // Written inside `build`, so the value is in the store before the item starts and
            // looks for it.
            rig.e.store().setInt(c.key, c.value);
            item = &costume(rig, "Item", 0, c.cost, "casual");
        });
        r.open(Menu::ShopCostumes);
        const std::string what = std::to_string(c.cost) + " " + c.key;
        EXPECT_EQ(WidgetShopRig::labelText(*item, "Button_BuyEquip/Label"), c.owned ? "EQUIP" : "BUY")
            << what;
        r.tap(*item);
        // For the free costume both outcomes leave 6000, so there the label is what tells owned
        // from not owned.
        EXPECT_EQ(r.run->getCurrencyCount(), c.owned ? 6000 : 6000 - c.cost) << what;
        // The character ends up dressed either way, as 6000 coins cover even the price of 5000.
        EXPECT_EQ(r.character->mainTexture(), "casual") << what;
    }
}

TEST(ShopItemRules, ACostumePurchaseRecordsTheRiderAndOwnedFlagByItsPrice) {
    struct Case {
        int cost;
        int myPlayer; // 0: not written
        // The flag expected to be 1 after the purchase, or null when the price has none.
        const char* ownedKey;
    };
    // The free costume stores only the pick. The last price, 1500, matches no known costume, so
    // nothing is written and it reads back as not bought.
    const Case cases[] = {{0, 3, nullptr}, {2000, 1, "Player1"}, {5000, 2, "Player2"}, {1500, 0, nullptr}};
    for (const Case& c : cases) {
        // A fresh engine for each case, so that keys written for one price cannot show up in the
        // next.
        engine::Engine e;
        e.log().setSink(nullptr);
        lanechase::recordCostumePurchase(e.store(), c.cost);
        EXPECT_EQ(e.store().hasKey("MyPlayer"), c.myPlayer != 0) << c.cost;
        EXPECT_EQ(e.store().getInt("MyPlayer", 0), c.myPlayer) << c.cost;
        // The null test comes first in the expected value because building a string view from a
        // null key would be undefined; it also makes both flags expected as 0 for prices without
        // one.
        for (const char* key : {"Player1", "Player2"})
            EXPECT_EQ(e.store().getInt(key, 0), c.ownedKey && std::string_view(key) == c.ownedKey ? 1 : 0)
                << c.cost << " " << key;
        EXPECT_EQ(lanechase::costumeBought(e.store(), c.cost, "William"), c.myPlayer != 0)
            << c.cost << ": what a purchase records reads back as bought";
    }
    // Here the store holds an equipped rider's name but no pick and no owned flag, so the name is
    // the only thing that can make a costume count as bought.
    engine::Engine e;
    e.log().setSink(nullptr);
    e.store().setString("EquipedPlayer", "William");
    EXPECT_TRUE(lanechase::costumeBought(e.store(), 0, "William")) << "the free costume, equipped";
    EXPECT_FALSE(lanechase::costumeBought(e.store(), 0, "Ethan"));
    EXPECT_FALSE(lanechase::costumeBought(e.store(), 0, "")) << "no rider: only the stored pick counts";
    // The equipped name helps the free costume only; a priced one still needs its own flag.
    EXPECT_FALSE(lanechase::costumeBought(e.store(), 2000, "William"));
}

TEST(WidgetPowerupItemScript, EachLevelCostsTheCoinCountLengthensThePowerupAndStopsAtTheMaximum) {
    lanechase::WidgetPowerupItemScript* magnet = nullptr;
    WidgetShopRig r(6000, [&](WidgetShopRig& rig) {
        magnet = &rig.item<lanechase::WidgetPowerupItemScript>("Shop/ShopPowerups", "Magnet", 0);
        magnet->upgradeCost = 1500;
        // Levels start at 1, so a maximum of 3 allows two upgrades. The third click is refused
        // although 3000 coins would still cover the price of 1500.
        magnet->powerupUpgradeLevelMAX = 3;
        magnet->powerup = PowerUps::Magnetism;
        // Marker text that no upgrade writes, so it stays readable until the first level is
        // bought.
        WidgetShopRig::label(magnet->gameObject(), "Text_ItemLevel").text = "authored";
    });
    const auto duration = [&] {
        // Slot 0 is the duration that a magnet upgrade lengthens. The value is read again on each
        // call, so the later reading can be compared with the one taken before any upgrade.
        return field<std::array<float, 2>>(*r.powerups, "fPowerupTotalDuration")[0];
    };
    const float before = duration();
    r.open(Menu::ShopPowerups);
    EXPECT_EQ(WidgetShopRig::labelText(*magnet, "Text_Cost"), "1500");
    EXPECT_EQ(WidgetShopRig::labelText(*magnet, "Text_ItemLevel"), "authored") << "not written at creation";
    // 6000 - 1500 = 4500, then 3000, and no change at the maximum level.
    const int expectedCoins[] = {4500, 3000, 3000};
    const char* expectedLevel[] = {"Level 2", "Level 3", "Level 3"};
    for (int click = 0; click < 3; ++click) {
        r.tap(*magnet);
        EXPECT_EQ(r.run->getCurrencyCount(), expectedCoins[click]) << click;
        EXPECT_EQ(r.header("Shop/ShopPowerups"), std::to_string(expectedCoins[click])) << click;
        EXPECT_EQ(WidgetShopRig::labelText(*magnet, "Text_ItemLevel"), expectedLevel[click]) << click;
    }
    EXPECT_FLOAT_EQ(duration(), before + 6.0f) << "two upgrades of three seconds";
    EXPECT_EQ(r.e.store().getInt("coins", 0), 3000);
    EXPECT_EQ(r.e.store().getInt("shopCoins", 0), 6000);
    EXPECT_FALSE(r.e.store().hasKey("currentPowerLevel")) << "nothing about levels is stored";
    // Unlike a costume, an upgrade leaves its panel open, which is why the loop can tap three
    // times without opening it again.
    EXPECT_EQ(r.menus->getCurrentMenu(), Menu::ShopPowerups);
}

TEST(WidgetPowerupItemScript, NotEnoughCoinsDoesNothing) {
    lanechase::WidgetPowerupItemScript* ghost = nullptr;
    // One coin below the price of 1500.
    WidgetShopRig r(1499, [&](WidgetShopRig& rig) {
        ghost = &rig.item<lanechase::WidgetPowerupItemScript>("Shop/ShopPowerups", "Ghost", 0);
        ghost->upgradeCost = 1500;
        // Well above the starting level of 1, so the maximum cannot be the reason the click is
        // refused.
        ghost->powerupUpgradeLevelMAX = 5;
        ghost->powerup = PowerUps::Ghost;
    });
    r.open(Menu::ShopPowerups);
    r.tap(*ghost);
    EXPECT_EQ(r.run->getCurrencyCount(), 1499);
    EXPECT_EQ(field<int>(*ghost, "currentPowerupLevel"), 1);
}

TEST(WidgetShopIAPItemScript, EveryClickAddsTheRewardAndRefreshesTheHeader) {
    lanechase::WidgetShopIAPItemScript* pack = nullptr;
    WidgetShopRig r(6000, [&](WidgetShopRig& rig) {
        pack = &rig.item<lanechase::WidgetShopIAPItemScript>("Shop/ShopIAPs", "Pack", 0);
        // This price is only displayed and is never taken from the coin count.
        pack->itemCost = 0.99f;
        pack->itemReward = 2500;
        WidgetShopRig::label(pack->gameObject(), "Text_Reward");
    });
    r.open(Menu::ShopIAPs);
    EXPECT_EQ(WidgetShopRig::labelText(*pack, "Text_Cost"), "$ 0.99");
    EXPECT_EQ(WidgetShopRig::labelText(*pack, "Text_Reward"), "2500");
    r.tap(*pack);
    // The panel stays open and the pack can be taken again: 6000 + 2 * 2500 = 11000.
    r.tap(*pack);
    EXPECT_EQ(r.run->getCurrencyCount(), 11000);
    EXPECT_EQ(r.e.store().getInt("coins", 0), 11000);
    EXPECT_EQ(r.header("Shop/ShopIAPs"), "11000");
    EXPECT_EQ(r.e.store().getInt("shopCoins", 0), 6000);
}

TEST(WidgetUtilityItemScript, PaysWhenTheCoinCountCoversThePriceOnly) {
    struct Case {
        int coins;
        int after;
    };
    // With a price of 250, 300 coins leave 50 and 250 leave 0, while 249 is one short and stays as
    // it is.
    for (const Case c : {Case{300, 50}, Case{250, 0}, Case{249, 249}}) {
        lanechase::WidgetUtilityItemScript* utility = nullptr;
        WidgetShopRig r(c.coins, [&](WidgetShopRig& rig) {
            utility = &rig.item<lanechase::WidgetUtilityItemScript>("Shop/ShopUtilities", "Utility", 0);
            utility->itemCost = 250;
        });
        r.open(Menu::ShopUtilities);
        EXPECT_EQ(WidgetShopRig::labelText(*utility, "Text_Cost"), "250");
        // Opening the panel has already filled the header, so it is overwritten here. After the
        // tap a number proves that a purchase refreshed it, and "stale" proves that a refusal did
        // not touch it.
        r.panelOf("Shop/ShopUtilities").findChild("Text_Currency")->getComponent<engine::UiLabel>()->text =
            "stale";
        r.tap(*utility);
        EXPECT_EQ(r.run->getCurrencyCount(), c.after) << c.coins;
        // An unchanged coin count marks the refused case.
        EXPECT_EQ(r.header("Shop/ShopUtilities"), c.after == c.coins ? "stale" : std::to_string(c.after))
            << c.coins;
    }
}

TEST(WidgetShopItems, ReportConfigurationFaultsOnceAtCreation) {
    struct Case {
        std::string_view what;
        // Adds the faulty item to the rig, before the first frame like any other `build`.
        std::function<void(WidgetShopRig&)> build;
        std::string_view message;
    };
    const Case cases[] = {
        {"costume without material",
         [](WidgetShopRig& r) { costume(r, "C", 0, 2000, "casual").characterMaterial = nullptr; },
         "EXCEPTION: Character material not assigned to costume shop element. Check the user documentation."},
        {"costume without texture", [](WidgetShopRig& r) { costume(r, "C", 0, 2000, ""); },
         "EXCEPTION: Character texture not assigned to costume shop element. Check the user documentation."},
        {"costume without price", [](WidgetShopRig& r) { costume(r, "C", 0, 0, "casual"); },
         "EXCEPTION: No cost assigned to the costume shop element. Check the user documentation."},
        {"power-up without price",
         [](WidgetShopRig& r) {
             r.item<lanechase::WidgetPowerupItemScript>("Shop/ShopPowerups", "P", 0).powerupUpgradeLevelMAX =
                 0;
         },
         "EXCEPTION: No cost assigned to the Power-up shop element. Check the user documentation."},
        {"power-up without levels",
         [](WidgetShopRig& r) {
             // The price is set, so the missing maximum level is what gets reported.
             r.item<lanechase::WidgetPowerupItemScript>("Shop/ShopPowerups", "P", 0).upgradeCost = 10;
         },
         "EXCEPTION: Power-up upgrade level cannot be zero. Check the user documentation."},
        {"utility without price",
         [](WidgetShopRig& r) { r.item<lanechase::WidgetUtilityItemScript>("Shop/ShopUtilities", "U", 0); },
         "EXCEPTION: No cost assigned to the Utility shop element. Check the user documentation."},
        {"coin pack without price",
         [](WidgetShopRig& r) {
             // The reward is set so that only the price is missing; the next case does the
             // reverse.
             r.item<lanechase::WidgetShopIAPItemScript>("Shop/ShopIAPs", "I", 0).itemReward = 10;
         },
         "EXCEPTION: No cost assigned to the IAP shop element. Check the user documentation."},
        {"coin pack without reward",
         [](WidgetShopRig& r) {
             r.item<lanechase::WidgetShopIAPItemScript>("Shop/ShopIAPs", "I", 0).itemCost = 1.99f;
         },
         "EXCEPTION: No reward assigned to the IAP shop element. Check the user documentation."},
    };
    for (const Case& c : cases) {
        // A coin count of 0 is enough, as nothing is tapped; opening the panels alone triggers the
        // checks.
        WidgetShopRig r(0, c.build);
        // An item starts, and checks itself, when its panel is first shown.
        for (Menu m : {Menu::ShopCostumes, Menu::ShopIAPs, Menu::ShopPowerups, Menu::ShopUtilities})
            r.open(m);
        // Two phrases are needed because the message about upgrade levels does not contain "shop
        // element". Other exceptions in the log are left out of the count.
        int exceptions = 0;
        for (const std::string& line : r.e.log().captured())
            if (line.starts_with("EXCEPTION: ") && (line.find("shop element") != std::string::npos ||
                                                    line.find("upgrade level") != std::string::npos))
                ++exceptions;
        EXPECT_TRUE(r.e.log().contains(c.message)) << c.what;
        // The expected text alone would also pass if it were reported twice or came with a second
        // fault, so the number of reports is checked as well.
        EXPECT_EQ(exceptions, 1) << c.what;
    }
}

} // namespace
