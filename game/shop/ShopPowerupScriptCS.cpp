/*
 * Sells levels of one power-up. start() resolves the objects, fills in the texts and switches the
 * item off until its page opens; onGUI() then sends taps to handlerPowerupItem(), which checks the
 * level and the balance before it changes anything. A purchase touches the stored balance, the
 * run's coin count, the header and the power-up controller, in that order.
 */
#include "game/shop/ShopPowerupScriptCS.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "engine/store/SettingsStore.h"
#include "game/run/InGameScriptCS.h"
#include "game/shop/ShopItemLookup.h"
#include "game/shop/ShopItemRules.h"
#include "game/shop/ShopScriptCS.h"

#include <string>

namespace lanechase {

void ShopPowerupScriptCS::reflect(engine::Fields& f) {
    using engine::Access;
    f("powerupUpgradeLevelMAX", powerupUpgradeLevelMAX);
    f("upgradeCost", upgradeCost);
    f("powerup", powerup);
    f("iTapState", iTapState, Access::Private);
    f("hit", hit, Access::Private);
    f("HUDCamera", HUDCamera, Access::Private);
    f("currentPowerupLevel", currentPowerupLevel, Access::Private);
    f("tBuyButton", tBuyButton, Access::Private);
    f("tmCost", tmCost, Access::Private);
    f("hShopScriptCS", hShopScriptCS, Access::Private);
    f("hInGameScriptCS", hInGameScriptCS, Access::Private);
    f("hPowerupsMainControllerCS", hPowerupsMainControllerCS, Access::Private);
    f("moneyCanvas", moneyCanvas);
}

void ShopPowerupScriptCS::start() {
    if (moneyCanvas) moneyCanvas->setActive(false);
    engine::Scene& s = scene();
    HUDCamera = shopComponentAt<engine::Camera>(s, "HUDMainGroup/HUDCamera");
    hShopScriptCS = shopComponentAt<ShopScriptCS>(s, "MenuGroup/Shop");
    hInGameScriptCS = shopComponentAt<InGameScriptCS>(s, "Player");
    hPowerupsMainControllerCS = shopComponentAt<PowerupsMainControllerCS>(s, "Player");
    tBuyButton = gameObject().findChild("Buttons/Button_Buy");
    tmCost = shopComponentBelow<engine::TextMesh>(gameObject(), "CostGroup/Text_Currency");
    if (const char* fault = powerupConfigurationFault(upgradeCost, powerupUpgradeLevelMAX)) debugLog(fault);
    if (tmCost) tmCost->text = std::to_string(upgradeCost);
    // Reads the settings store rather than currentPowerupLevel, which starts at 1.
    showStoredLevel();
    setEnabled(false);
}

void ShopPowerupScriptCS::onGUI(engine::GuiPass) {
    if (engine::GameObject* tapped = itemTapStep(engine(), HUDCamera, iTapState, hit))
        handlerPowerupItem(tapped);
}

void ShopPowerupScriptCS::handlerPowerupItem(engine::GameObject* object) {
    if (!object || object != tBuyButton) return;
    // Tested before the coins, so at the top level a tap does nothing and the money panel stays
    // hidden. Starting from 1 with a maximum of 3, two purchases are possible.
    if (!canUpgrade(currentPowerupLevel, powerupUpgradeLevelMAX)) return;
    engine::SettingsStore& store = engine().store();
    const int balance = store.getInt("shopCoins", 0);
    // Returning here leaves the level and both coin counts unchanged. A balance equal to the cost
    // passes.
    if (balance < upgradeCost) {
        if (moneyCanvas) moneyCanvas->setActive(true);
        return;
    }
    ++currentPowerupLevel;
    store.setInt("currentPowerLevel", currentPowerupLevel);
    store.setInt("shopCoins", balance - upgradeCost);
    if (hInGameScriptCS) hInGameScriptCS->alterCurrencyCount(-upgradeCost);
    store.save();
    // The header reads "shopCoins" from the store, so it is refreshed only after the new balance
    // is set.
    if (hShopScriptCS) hShopScriptCS->updateCurrencyOnHeader();
    if (hPowerupsMainControllerCS) hPowerupsMainControllerCS->upgradePowerup(powerup);
    showStoredLevel();
}

// The text is looked up on every call, and with no stored level it reads "Level 0". After a
// purchase this has to follow the setInt() that stores the new level.
void ShopPowerupScriptCS::showStoredLevel() {
    auto* level = shopComponentBelow<engine::TextMesh>(gameObject(), "Text_ItemLevel");
    if (level) level->text = levelText(engine().store().getInt("currentPowerLevel", 0));
}

} // namespace lanechase
