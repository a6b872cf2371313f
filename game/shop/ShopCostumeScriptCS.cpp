/*
 * Runs one costume item from tap to purchase or equip. start() finds the camera, buttons and shop
 * by path, onGUI() turns a finished tap into the object hit, and handlerCostumeItem() passes it to
 * buy() or equip(). Both show the item's first character and finish by closing the shop through
 * ShopScriptCS. Coins, owned flags and the rider choice live in the settings store, while
 * costumeOwned keeps this item's state in memory. start() has to run first, because taps are
 * compared with the button pointers it fills.
 */
#include "game/shop/ShopCostumeScriptCS.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/store/SettingsStore.h"
#include "game/run/InGameScriptCS.h"
#include "game/shop/ShopItemLookup.h"
#include "game/shop/ShopItemRules.h"
#include "game/shop/ShopScriptCS.h"

#include <string>

namespace lanechase {

namespace {

constexpr int kFreeCostume = 0;
constexpr int kFirstBoughtCostume = 2000;
constexpr int kSecondBoughtCostume = 5000;

void setShown(engine::GameObject* object, bool shown) {
    if (object) object->setActive(shown);
}

} // namespace

void ShopCostumeScriptCS::reflect(engine::Fields& f) {
    using engine::Access;
    f("players", players);
    f("characterMaterial", characterMaterial);
    f("characterCostume", characterCostume);
    f("costumeCost", costumeCost);
    f("iTapState", iTapState, Access::Private);
    f("hit", hit, Access::Private);
    f("HUDCamera", HUDCamera, Access::Private);
    f("costumeOwned", costumeOwned, Access::Private);
    f("tBuyButton", tBuyButton, Access::Private);
    f("tEquipButton", tEquipButton, Access::Private);
    f("mThumb", mThumb, Access::Private);
    f("tmCost", tmCost, Access::Private);
    f("hShopScriptCS", hShopScriptCS, Access::Private);
    f("hInGameScriptCS", hInGameScriptCS, Access::Private);
    f("buybtns", buybtns);
    f("equipbtns", equipbtns);
    f("MoneyCanvas", MoneyCanvas);
    f("fistbuyButton", fistbuyButton);
    f("firstEquipButton", firstEquipButton);
}

void ShopCostumeScriptCS::start() {
    setShown(MoneyCanvas, false);
    engine::Scene& s = scene();
    HUDCamera = shopComponentAt<engine::Camera>(s, "HUDMainGroup/HUDCamera");
    hShopScriptCS = shopComponentAt<ShopScriptCS>(s, "MenuGroup/Shop");
    hInGameScriptCS = shopComponentAt<InGameScriptCS>(s, "Player");
    tBuyButton = gameObject().findChild("Buttons/Button_Buy");
    tEquipButton = gameObject().findChild("Buttons/Button_Equip");
    engine::GameObject* cost = gameObject().findChild("CostGroup/Text_Currency");
    tmCost = cost ? cost->getComponent<engine::TextMesh>() : nullptr;
    if (tmCost) tmCost->text = std::to_string(costumeCost);
    if (const char* fault =
            costumeConfigurationFault(characterMaterial, !characterCostume.empty(), costumeCost))
        debugLog(fault);
    // Ownership at start comes from whether this item's character is active in the scene, not from
    // the store. An empty list or a null first entry counts as not owned.
    costumeOwned = !players.empty() && players[0] && players[0]->activeInHierarchy();
    showBuyOrEquip(costumeOwned);
    // Comes after showBuyOrEquip(), so where both touch the same button this setting wins.
    setShown(fistbuyButton, false);
    setShown(firstEquipButton, true);
}

void ShopCostumeScriptCS::onGUI(engine::GuiPass) {
    engine::GameObject* tapped = itemTapStep(engine(), HUDCamera, iTapState, hit);
    if (!tapped) return;
    // A missing material or texture swallows the tap: neither buy() nor equip() runs.
    if (const char* fault = costumeLookFault(characterMaterial, !characterCostume.empty())) {
        debugLog(fault);
        return;
    }
    handlerCostumeItem(tapped);
}

void ShopCostumeScriptCS::setShopCostumeScriptEnabled(bool state) {
    if (!state) return;
    setEnabled(true);
    engine::SettingsStore& store = engine().store();
    if (store.getInt("Player1", 0) == 1) {
        // Index 0 belongs to the 2000 costume and index 1 to the 5000 one. A list that is too
        // short yields null, which setShown() ignores.
        setShown(buybtns.size() > 0 ? buybtns[0] : nullptr, false);
        setShown(equipbtns.size() > 0 ? equipbtns[0] : nullptr, true);
    }
    if (costumeOwned) showBuyOrEquip(true);
    if (store.getInt("Player2", 0) == 1) {
        setShown(buybtns.size() > 1 ? buybtns[1] : nullptr, false);
        setShown(equipbtns.size() > 1 ? equipbtns[1] : nullptr, true);
    }
}

void ShopCostumeScriptCS::handlerCostumeItem(engine::GameObject* object) {
    if (!object) return;
    if (object == tBuyButton)
        buy();
    else if (object == tEquipButton)
        equip();
}

// Checks the stored balance, records the costume by its price, then takes the coins. With 2500
// coins and a price of 2000 it sets "Player1" and "MyPlayer" to 1 and leaves 500. A balance equal
// to the price is enough.
void ShopCostumeScriptCS::buy() {
    debugLog("Costume buy button tapped");
    engine::SettingsStore& store = engine().store();
    const int balance = store.getInt("shopCoins", 0);
    if (balance < costumeCost) {
        setShown(MoneyCanvas, true);
        return;
    }
    // Prices are matched exactly, so a costume with a new price needs its own branch to record a
    // rider.
    if (costumeCost == kFreeCostume) store.setInt("MyPlayer", 3);
    if (costumeCost == kSecondBoughtCostume) {
        store.setInt("Player2", 1);
        store.setInt("MyPlayer", 2);
        debugLog("Costume of 5000 coins bought");
    } else if (costumeCost == kFirstBoughtCostume) {
        store.setInt("Player1", 1);
        store.setInt("MyPlayer", 1);
        debugLog("Costume of 2000 coins bought");
    }
    store.setInt("shopCoins", balance - costumeCost);
    // Saved after the flags and the balance are all set, so one save covers the whole purchase.
    store.save();
    showOnlyFirstPlayer();
    showBuyOrEquip(true);
    costumeOwned = true;
    // Kept last because it closes the page, which calls back into
    // setShopCostumeScriptEnabled(false); that call returns at once.
    if (hShopScriptCS) hShopScriptCS->displayEquippedCostume();
}

// Records the rider by the first character's object name, so renaming that object changes the
// stored value. Without a first character nothing is stored, but the shop still closes.
void ShopCostumeScriptCS::equip() {
    if (!players.empty() && players[0]) {
        engine().store().setString("EquipedPlayer", players[0]->name());
        engine().store().save();
    }
    showOnlyFirstPlayer();
    if (hShopScriptCS) hShopScriptCS->displayEquippedCostume();
}

// Shows entry 0 and hides entries 1 and 2; any further entries are left as they are.
void ShopCostumeScriptCS::showOnlyFirstPlayer() {
    for (std::size_t p = 0; p < players.size() && p < 3; ++p) setShown(players[p], p == 0);
}

void ShopCostumeScriptCS::showBuyOrEquip(bool owned) {
    setShown(tBuyButton, !owned);
    setShown(tEquipButton, owned);
}

} // namespace lanechase
