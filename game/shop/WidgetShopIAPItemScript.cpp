/*
 * Shows the price and reward of a coin pack and credits the reward when its button is clicked.
 * Start-up looks up the run script, the menu script and the two labels once, and clicks then work
 * with those stored handles. A click before start has run therefore credits nothing.
 */
#include "game/shop/WidgetShopIAPItemScript.h"
#include "engine/ui/UiLabel.h"
#include "game/interface/WidgetMenuScript.h"
#include "game/run/InGameScriptCS.h"
#include "game/shop/ShopItemLookup.h"
#include "game/shop/ShopItemRules.h"

#include <string>

namespace lanechase {

void WidgetShopIAPItemScript::reflect(engine::Fields& f) {
    using engine::Access;
    f("itemCost", itemCost);
    f("itemReward", itemReward);
    f("uilCost", uilCost, Access::Private);
    f("uilReward", uilReward, Access::Private);
    f("hWidgetMenuScript", hWidgetMenuScript, Access::Private);
    f("hInGameScriptCS", hInGameScriptCS, Access::Private);
}

void WidgetShopIAPItemScript::awake() {
    defineMethod("OnClick", [this] { OnClick(); });
}

void WidgetShopIAPItemScript::start() {
    engine::Scene& s = scene();
    hInGameScriptCS = shopComponentAt<InGameScriptCS>(s, "Player");
    hWidgetMenuScript = shopComponentAt<WidgetMenuScript>(s, "UI Root (2D)");
    uilCost = shopComponentBelow<engine::UiLabel>(gameObject(), "Text_Cost");
    uilReward = shopComponentBelow<engine::UiLabel>(gameObject(), "Text_Reward");
    if (const char* fault = iapConfigurationFault(itemCost, itemReward)) debugLog(fault);
    // A configuration fault is logged but does not stop the set-up, so the labels still show the
    // values as authored.
    if (uilCost) uilCost->text = dollarPrice(itemCost);
    if (uilReward) uilReward->text = std::to_string(itemReward);
}

void WidgetShopIAPItemScript::OnClick() {
    // Without the run script there is nowhere to credit coins; a missing menu script only skips
    // the header refresh.
    if (!hInGameScriptCS) return;
    hInGameScriptCS->alterCurrencyCount(itemReward);
    if (hWidgetMenuScript) hWidgetMenuScript->updateCurrencyOnHeader(hWidgetMenuScript->getCurrentMenu());
}

} // namespace lanechase
