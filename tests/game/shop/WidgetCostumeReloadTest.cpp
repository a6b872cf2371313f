// The widget shop's costumes in the game's own widget scene: a costume dresses the rider at once,
// and what was bought and equipped comes back when the scene is built again.
#include "engine/render/MeshRenderer.h"
#include "engine/store/SettingsStore.h"
#include "game/shop/WidgetCostumeItemScript.h"
#include "tests/game/interface/WidgetScene.h"

#include <array>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace {

using widgettest::WidgetScene;

// Buys and equips costumes by tapping through the widget scene, then looks at which rider's body
// is active and which texture its torso draws. The reload helper loads the scene again on the same
// engine, so what a purchase left in the settings store is what the new scene has to restore.
// Tests go from the main menu to the costume panel through openCostumes, tap an item, and compare
// the rider, coin count, stored keys and button labels before and after a reload.
const std::string kBody = "Player/PlayerRotation/PlayerMesh/Prisoner/Body/";
// The first test pairs these by index with its list of textures, so the two orders must agree.
constexpr std::array<std::string_view, 3> kRiders{"William", "Ethan", "Jake"};

std::string costumePath(std::string_view rider) {
    return "Shop/ShopCostumes/Costume_" + std::string(rider);
}

// The rider characters shown, by name.
std::string shownRiders(WidgetScene& s) {
    // Joins the names with commas, so comparing with "William" also proves that the others are
    // hidden; two active riders would give "William,Ethan". With none active the result is empty.
    std::string shown;
    for (std::string_view rider : kRiders)
        if (s.object(kBody + std::string(rider)).activeSelf())
            shown += (shown.empty() ? "" : ",") + std::string(rider);
    return shown;
}

// Compare the result at once instead of keeping it: it comes from a renderer in the current scene,
// which a reload replaces.
const std::string& torsoTexture(WidgetScene& s, std::string_view rider) {
    return s.object(kBody + std::string(rider) + "/Torso")
        .getComponent<engine::MeshRenderer>()
        ->mainTexture();
}

// Has to start on the main menu. A purchase or an equip returns there, which is why tests can call
// this again straight after one.
void openCostumes(WidgetScene& s) {
    s.tap("MainMenu/Button_Shop");
    s.tap("Shop/ShopHome/Button_Costumes");
}

void reload(WidgetScene& s) {
    s.e.app().loadScene(0);
    // Lets the new scene run before anything is read from it.
    s.frames(2);
}

TEST(WidgetCostumeInTheScene, EachItemDressesTheTorsoOfItsOwnRider) {
    WidgetScene s;
    const std::array<std::string_view, 3> textures{"costume-william", "costume-ethan", "costume-jake"};
    for (std::size_t i = 0; i < kRiders.size(); ++i) {
        const std::string_view rider = kRiders[i];
        auto* item = s.ui(costumePath(rider)).getComponent<lanechase::WidgetCostumeItemScript>();
        ASSERT_NE(item, nullptr) << rider;
        // Compared by address: an item bound to another rider's torso would dress the wrong body.
        EXPECT_EQ(item->characterMaterial,
                  s.object(kBody + std::string(rider) + "/Torso").getComponent<engine::MeshRenderer>())
            << rider;
        EXPECT_EQ(item->characterCostume, textures[i]) << rider;
    }
    // The items check themselves when their panel first opens: only the free costume's price of 0
    // is reported, as the game's costume check reports any price of 0 or less.
    openCostumes(s);
    int costumeFaults = 0;
    for (const std::string& line : s.e.log().captured())
        if (line.starts_with("EXCEPTION: ") && line.find("costume shop element") != std::string::npos)
            ++costumeFaults;
    EXPECT_EQ(costumeFaults, 1);
    EXPECT_TRUE(s.e.log().contains(
        "EXCEPTION: No cost assigned to the costume shop element. Check the user documentation."));
}

TEST(WidgetCostumeInTheScene, ABoughtCostumeIsWornAtOnceAndAgainAfterAReload) {
    WidgetScene s(6000);
    ASSERT_EQ(shownRiders(s), "William");
    openCostumes(s);
    EXPECT_EQ(s.text(costumePath("Ethan") + "/Button_BuyEquip/Label"), "BUY");
    s.tap(costumePath("Ethan") + "/Button_BuyEquip");

    EXPECT_EQ(s.run().getCurrencyCount(), 4000);
    EXPECT_EQ(shownRiders(s), "Ethan") << "the rider wearing the costume is shown at once";
    EXPECT_EQ(torsoTexture(s, "Ethan"), "costume-ethan");
    // A price of 2000 is recorded as Player1 = 1 for ownership and MyPlayer = 1 for the pick; the
    // rider's name is stored separately.
    EXPECT_EQ(s.e.store().getInt("Player1", 0), 1);
    EXPECT_EQ(s.e.store().getInt("MyPlayer", 0), 1);
    EXPECT_EQ(s.e.store().getString("EquipedPlayer", ""), "Ethan");
    EXPECT_EQ(s.menus().getCurrentMenu(), lanechase::WidgetMenuScript::WidgetMenus::MainMenu);

    reload(s);
    EXPECT_EQ(shownRiders(s), "Ethan");
    EXPECT_EQ(torsoTexture(s, "Ethan"), "costume-ethan") << "worn again before the shop is opened";
    EXPECT_EQ(torsoTexture(s, "William"), "") << "nothing else was dressed";
    EXPECT_EQ(s.run().getCurrencyCount(), 4000);
    openCostumes(s);
    EXPECT_EQ(s.text(costumePath("Ethan") + "/Button_BuyEquip/Label"), "EQUIP") << "still bought";
    EXPECT_EQ(s.text(costumePath("Jake") + "/Button_BuyEquip/Label"), "BUY");
    s.tap(costumePath("Ethan") + "/Button_BuyEquip");
    // Charging a second time would leave 2000.
    EXPECT_EQ(s.run().getCurrencyCount(), 4000) << "an owned costume is put on free";
}

TEST(WidgetCostumeInTheScene, EquippingTheFreeCostumeKeepsTheBoughtOneOwned) {
    WidgetScene s(6000);
    openCostumes(s);
    s.tap(costumePath("Jake") + "/Button_BuyEquip");
    ASSERT_EQ(shownRiders(s), "Jake");
    ASSERT_EQ(s.run().getCurrencyCount(), 1000);
    openCostumes(s);
    s.tap(costumePath("William") + "/Button_BuyEquip");
    EXPECT_EQ(shownRiders(s), "William");
    EXPECT_EQ(torsoTexture(s, "William"), "costume-william");
    EXPECT_EQ(s.e.store().getString("EquipedPlayer", ""), "William");
    // 3 is the pick recorded for a price of 0. It replaces Jake's pick but leaves his own bought
    // flag alone, so he is still owned after the reload.
    EXPECT_EQ(s.e.store().getInt("MyPlayer", 0), 3);

    reload(s);
    EXPECT_EQ(shownRiders(s), "William");
    EXPECT_EQ(torsoTexture(s, "William"), "costume-william");
    EXPECT_EQ(torsoTexture(s, "Jake"), "") << "the costume of a rider not shown stays off until equipped";
    openCostumes(s);
    EXPECT_EQ(s.text(costumePath("Jake") + "/Button_BuyEquip/Label"), "EQUIP");
    // Both items read EQUIP, since the label tells whether a costume is owned and not whether it
    // is worn.
    EXPECT_EQ(s.text(costumePath("William") + "/Button_BuyEquip/Label"), "EQUIP");
    s.tap(costumePath("Jake") + "/Button_BuyEquip");
    EXPECT_EQ(shownRiders(s), "Jake");
    EXPECT_EQ(torsoTexture(s, "Jake"), "costume-jake");
    // The 1000 coins left would not cover Jake's 5000, so dressing him here has to be free.
    EXPECT_EQ(s.run().getCurrencyCount(), 1000);
}

} // namespace
