/*
 * Sells upgrade levels of one power-up from a widget button. start finds the player's and the
 * menu's components, shows the price and sets the level to 1. OnClick then checks the level limit
 * and the payment before it raises the level and passes the change on to the menu header, the
 * power-up controller and the level label.
 */
#include "game/shop/WidgetPowerupItemScript.h"
#include "engine/ui/UiLabel.h"
#include "game/interface/WidgetMenuScript.h"
#include "game/run/InGameScriptCS.h"
#include "game/shop/ShopItemLookup.h"
#include "game/shop/ShopItemRules.h"

#include <string>

namespace lanechase {

void WidgetPowerupItemScript::reflect(engine::Fields& f) {
    using engine::Access;
    f("powerupUpgradeLevelMAX", powerupUpgradeLevelMAX);
    f("upgradeCost", upgradeCost);
    f("powerup", powerup);
    f("hInGameScriptCS", hInGameScriptCS, Access::Private);
    f("hWidgetMenuScript", hWidgetMenuScript, Access::Private);
    f("hPowerupsMainControllerCS", hPowerupsMainControllerCS, Access::Private);
    f("currentPowerupLevel", currentPowerupLevel, Access::Private);
    f("uilLevelText", uilLevelText, Access::Private);
    f("uilUpgradeCost", uilUpgradeCost, Access::Private);
}

void WidgetPowerupItemScript::awake() {
    defineMethod("OnClick", [this] { OnClick(); });
}

void WidgetPowerupItemScript::start() {
    engine::Scene& s = scene();
    hInGameScriptCS = shopComponentAt<InGameScriptCS>(s, "Player");
    hWidgetMenuScript = shopComponentAt<WidgetMenuScript>(s, "UI Root (2D)");
    hPowerupsMainControllerCS = shopComponentAt<PowerupsMainControllerCS>(s, "Player");
    uilLevelText = shopComponentBelow<engine::UiLabel>(gameObject(), "Text_ItemLevel");
    uilUpgradeCost = shopComponentBelow<engine::UiLabel>(gameObject(), "Text_Cost");
    if (const char* fault = powerupConfigurationFault(upgradeCost, powerupUpgradeLevelMAX)) debugLog(fault);
    if (uilUpgradeCost) uilUpgradeCost->text = std::to_string(upgradeCost);
    currentPowerupLevel = 1;
}

void WidgetPowerupItemScript::OnClick() {
    // The limit is tested before payment, so a finished upgrade costs nothing more. With a maximum
    // of 3, the level goes from 1 to 2 to 3 in two purchases.
    if (!canUpgrade(currentPowerupLevel, powerupUpgradeLevelMAX) || !hInGameScriptCS) return;
    if (!payFromCoinCount(*hInGameScriptCS, upgradeCost)) return;
    // Raised only once the coins are paid, and before levelText reads it. The updates below are
    // guarded one by one, so a missing component skips just its own.
    ++currentPowerupLevel;
    if (hWidgetMenuScript) hWidgetMenuScript->updateCurrencyOnHeader(hWidgetMenuScript->getCurrentMenu());
    if (hPowerupsMainControllerCS) hPowerupsMainControllerCS->upgradePowerup(powerup);
    if (uilLevelText) uilLevelText->text = levelText(currentPowerupLevel);
}

} // namespace lanechase
