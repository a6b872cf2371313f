/*
 * Takes the coin price of a utility when its buy button is tapped in the 3D-text shop. start looks
 * up the scene objects and writes the price, then onGUI feeds each tapped object to
 * handlerUtilityItem, which asks for payment and has the shop redraw its balance.
 */
#include "game/shop/ShopUtilityScriptCS.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "game/run/InGameScriptCS.h"
#include "game/shop/ShopItemLookup.h"
#include "game/shop/ShopItemRules.h"
#include "game/shop/ShopScriptCS.h"

#include <string>

namespace lanechase {

void ShopUtilityScriptCS::reflect(engine::Fields& f) {
    using engine::Access;
    f("itemCost", itemCost);
    f("iTapState", iTapState, Access::Private);
    f("hit", hit, Access::Private);
    f("HUDCamera", HUDCamera, Access::Private);
    f("tBuyButton", tBuyButton, Access::Private);
    f("tmCost", tmCost, Access::Private);
    f("hShopScriptCS", hShopScriptCS, Access::Private);
    f("hInGameScriptCS", hInGameScriptCS, Access::Private);
}

void ShopUtilityScriptCS::start() {
    engine::Scene& s = scene();
    HUDCamera = shopComponentAt<engine::Camera>(s, "HUDMainGroup/HUDCamera");
    hShopScriptCS = shopComponentAt<ShopScriptCS>(s, "MenuGroup/Shop");
    hInGameScriptCS = shopComponentAt<InGameScriptCS>(s, "Player");
    tBuyButton = gameObject().findChild("Buttons/Button_Buy");
    tmCost = shopComponentBelow<engine::TextMesh>(gameObject(), "CostGroup/Text_Currency");
    // A configuration fault is only logged; setup carries on with the price as it is set.
    if (const char* fault = utilityConfigurationFault(itemCost)) debugLog(fault);
    if (tmCost) tmCost->text = std::to_string(itemCost);
    // The item begins switched off and waits for setShopUtilityScriptEnabled(true).
    setEnabled(false);
}

void ShopUtilityScriptCS::onGUI(engine::GuiPass) {
    if (engine::GameObject* tapped = itemTapStep(engine(), HUDCamera, iTapState, hit))
        handlerUtilityItem(tapped);
}

void ShopUtilityScriptCS::handlerUtilityItem(engine::GameObject* object) {
    // The ray can return an object other than the button, so the rest are dropped here. The null
    // test on object also keeps a null argument from matching a button that was not found.
    if (!object || object != tBuyButton || !hInGameScriptCS) return;
    if (!payFromCoinCount(*hInGameScriptCS, itemCost)) return;
    if (hShopScriptCS) hShopScriptCS->updateCurrencyOnHeader();
}

} // namespace lanechase
