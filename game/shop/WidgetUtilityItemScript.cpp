/*
 * Shows a price in coins and charges it to the run's coin count on a click. Start-up stores the
 * run script, the menu script and the price label, and a click depends on those handles. The
 * header is refreshed only after a successful payment.
 */
#include "game/shop/WidgetUtilityItemScript.h"
#include "engine/ui/UiLabel.h"
#include "game/interface/WidgetMenuScript.h"
#include "game/run/InGameScriptCS.h"
#include "game/shop/ShopItemLookup.h"
#include "game/shop/ShopItemRules.h"

#include <string>

namespace lanechase {

void WidgetUtilityItemScript::reflect(engine::Fields& f) {
    using engine::Access;
    f("itemCost", itemCost);
    f("hInGameScriptCS", hInGameScriptCS, Access::Private);
    f("hWidgetMenuScript", hWidgetMenuScript, Access::Private);
    f("uilCost", uilCost, Access::Private);
}

void WidgetUtilityItemScript::awake() {
    defineMethod("OnClick", [this] { OnClick(); });
}

void WidgetUtilityItemScript::start() {
    engine::Scene& s = scene();
    hInGameScriptCS = shopComponentAt<InGameScriptCS>(s, "Player");
    hWidgetMenuScript = shopComponentAt<WidgetMenuScript>(s, "UI Root (2D)");
    uilCost = shopComponentBelow<engine::UiLabel>(gameObject(), "Text_Cost");
    if (const char* fault = utilityConfigurationFault(itemCost)) debugLog(fault);
    if (uilCost) uilCost->text = std::to_string(itemCost);
}

void WidgetUtilityItemScript::OnClick() {
    // The null test has to stay first because the payment dereferences the handle. A refused
    // payment returns here, before the header is touched.
    if (!hInGameScriptCS || !payFromCoinCount(*hInGameScriptCS, itemCost)) return;
    if (hWidgetMenuScript) hWidgetMenuScript->updateCurrencyOnHeader(hWidgetMenuScript->getCurrentMenu());
}

} // namespace lanechase
