#include "game/shop/WidgetCostumeItemScript.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UiLabel.h"
#include "game/interface/WidgetMenuScript.h"
#include "game/run/InGameScriptCS.h"
#include "game/shop/ShopItemLookup.h"
#include "game/shop/ShopItemRules.h"

#include <string>

namespace lanechase {

void WidgetCostumeItemScript::reflect(engine::Fields& f) {
    using engine::Access;
    f("characterMaterial", characterMaterial);
    f("characterCostume", characterCostume);
    f("costumeCost", costumeCost);
    f("goBuyEquipButton", goBuyEquipButton, Access::Private);
    f("uilBuyEquipButton", uilBuyEquipButton, Access::Private);
    f("uilCostDescription", uilCostDescription, Access::Private);
    f("costumeOwned", costumeOwned, Access::Private);
    f("hInGameScriptCS", hInGameScriptCS, Access::Private);
    f("hWidgetMenuScript", hWidgetMenuScript, Access::Private);
}

void WidgetCostumeItemScript::awake() {
    defineMethod("OnClick", [this] { OnClick(); });
}

void WidgetCostumeItemScript::start() {
    engine::Scene& s = scene();
    hInGameScriptCS = shopComponentAt<InGameScriptCS>(s, "Player");
    hWidgetMenuScript = shopComponentAt<WidgetMenuScript>(s, "UI Root (2D)");
    goBuyEquipButton = gameObject().findChild("Button_BuyEquip");
    uilBuyEquipButton = shopComponentBelow<engine::UiLabel>(gameObject(), "Button_BuyEquip/Label");
    uilCostDescription = shopComponentBelow<engine::UiLabel>(gameObject(), "Text_Cost");
    if (const char* fault =
            costumeConfigurationFault(characterMaterial != nullptr, !characterCostume.empty(), costumeCost))
        debugLog(fault);
    costumeOwned = characterMaterial && characterMaterial->mainTexture() == characterCostume;
    if (uilBuyEquipButton) uilBuyEquipButton->text = costumeOwned ? "EQUIP" : "BUY";
    if (uilCostDescription) uilCostDescription->text = std::to_string(costumeCost);
}

void WidgetCostumeItemScript::OnClick() {
    if (costumeOwned) {
        wearCostume();
    } else {
        if (!hInGameScriptCS || !payFromCoinCount(*hInGameScriptCS, costumeCost)) return;
        wearCostume();
        if (uilBuyEquipButton) uilBuyEquipButton->text = "EQUIP";
        costumeOwned = true;
    }
    if (!hWidgetMenuScript) return;
    hWidgetMenuScript->ShowMenu(WidgetMenuScript::WidgetMenus::MainMenu);
    hWidgetMenuScript->CloseMenu(WidgetMenuScript::WidgetMenus::ShopCostumes);
}

void WidgetCostumeItemScript::wearCostume() {
    if (characterMaterial) characterMaterial->setMainTexture(characterCostume);
}

} // namespace lanechase
