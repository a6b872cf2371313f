/*
 * Runs one coin pack: start() resolves its objects and fills in the price and reward texts, then
 * onGUI() passes each finished tap to handlerIAPItem(), which credits the run and refreshes the
 * shop header. The item switches itself off at the end of start(), and ShopScriptCS switches it on
 * while its page is open.
 */
#include "game/shop/ShopIAPScriptCS.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "game/run/InGameScriptCS.h"
#include "game/shop/ShopItemLookup.h"
#include "game/shop/ShopItemRules.h"
#include "game/shop/ShopScriptCS.h"

#include <string>

namespace lanechase {

void ShopIAPScriptCS::reflect(engine::Fields& f) {
    using engine::Access;
    f("itemCost", itemCost);
    f("itemReward", itemReward);
    f("iTapState", iTapState, Access::Private);
    f("hit", hit, Access::Private);
    f("HUDCamera", HUDCamera, Access::Private);
    f("tBuyButton", tBuyButton, Access::Private);
    f("tmItemCost", tmItemCost, Access::Private);
    f("tmItemReward", tmItemReward, Access::Private);
    f("hShopScriptCS", hShopScriptCS, Access::Private);
    f("hInGameScriptCS", hInGameScriptCS, Access::Private);
}

void ShopIAPScriptCS::start() {
    engine::Scene& s = scene();
    HUDCamera = shopComponentAt<engine::Camera>(s, "HUDMainGroup/HUDCamera");
    hShopScriptCS = shopComponentAt<ShopScriptCS>(s, "MenuGroup/Shop");
    hInGameScriptCS = shopComponentAt<InGameScriptCS>(s, "Player");
    tBuyButton = gameObject().findChild("Buttons/Button_Buy");
    tmItemCost = shopComponentBelow<engine::TextMesh>(gameObject(), "Item_Cost");
    tmItemReward = shopComponentBelow<engine::TextMesh>(gameObject(), "ItemGroup/Text_Reward");
    // A fault is only logged; the texts are still filled in and the item still works.
    if (const char* fault = iapConfigurationFault(itemCost, itemReward)) debugLog(fault);
    if (tmItemCost) tmItemCost->text = dollarPrice(itemCost);
    if (tmItemReward) tmItemReward->text = std::to_string(itemReward);
    setEnabled(false);
}

void ShopIAPScriptCS::onGUI(engine::GuiPass) {
    if (engine::GameObject* tapped = itemTapStep(engine(), HUDCamera, iTapState, hit)) handlerIAPItem(tapped);
}

void ShopIAPScriptCS::handlerIAPItem(engine::GameObject* object) {
    // Without the run's script there is nowhere to credit the coins, so the tap is dropped before
    // the header is touched.
    if (!object || object != tBuyButton || !hInGameScriptCS) return;
    hInGameScriptCS->alterCurrencyCount(itemReward);
    if (hShopScriptCS) hShopScriptCS->updateCurrencyOnHeader();
}

} // namespace lanechase
