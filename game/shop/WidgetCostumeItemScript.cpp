/*
 * Buys and equips one character costume from a widget button, and puts the equipped one back when
 * the scene loads. awake restores the texture from the store, and start then works out ownership
 * and labels the button. OnClick pays if needed, and both of its branches go through wearCostume,
 * which changes the material, the visible character and the store. wearer links the material to a
 * character for all of these steps.
 */
#include "game/shop/WidgetCostumeItemScript.h"
#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/UiLabel.h"
#include "game/interface/WidgetMenuScript.h"
#include "game/run/InGameScriptCS.h"
#include "game/runner/ControllerScriptCS.h"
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
    // The scene's materials are built afresh on every load: the equipped costume goes back on
    // before the rider is first seen (the item itself starts only when its panel first opens).
    engine::GameObject* character = wearer();
    // The store holds a character's name, so the texture is restored only if that character wears
    // this material. The empty default covers a store with no rider yet.
    if (characterMaterial && !characterCostume.empty() && character &&
        engine().store().getString("EquipedPlayer", "") == character->name())
        characterMaterial->setMainTexture(characterCostume);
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
    const engine::GameObject* character = wearer();
    // Either sign of ownership is enough. Because awake runs before start, a costume restored
    // there already counts as owned here.
    costumeOwned = (characterMaterial && characterMaterial->mainTexture() == characterCostume) ||
                   costumeBought(engine().store(), costumeCost, character ? character->name() : "");
    if (uilBuyEquipButton) uilBuyEquipButton->text = costumeOwned ? "EQUIP" : "BUY";
    if (uilCostDescription) uilCostDescription->text = std::to_string(costumeCost);
}

void WidgetCostumeItemScript::OnClick() {
    if (costumeOwned) {
        wearCostume();
    } else {
        // A refused payment leaves before anything is recorded, worn or relabelled, and the panel
        // stays open.
        if (!hInGameScriptCS || !payFromCoinCount(*hInGameScriptCS, costumeCost)) return;
        // Recorded before wearCostume, so that the save at its end comes after the purchase is in
        // the store.
        recordCostumePurchase(engine().store(), costumeCost);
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
    engine::SettingsStore& store = engine().store();
    if (engine::GameObject* character = wearer()) {
        // Sets each character by comparison with the wearer: if the second of three wears the
        // material, they become off, on, off. Empty slots are skipped.
        if (auto* rider = shopComponentAt<ControllerScriptCS>(scene(), "Player"))
            for (engine::GameObject* other : rider->playr)
                if (other) other->setActive(other == character);
        store.setString("EquipedPlayer", character->name());
    }
    // Outside the wearer check, so a purchase just recorded is saved even when no character was
    // found.
    store.save();
}

// Climbs from the renderer's object through its parents once per character until one matches. With
// the renderer two levels below the second character, the first climb runs out at the root and the
// second matches after two steps up.
engine::GameObject* WidgetCostumeItemScript::wearer() {
    auto* rider = shopComponentAt<ControllerScriptCS>(scene(), "Player");
    if (!characterMaterial || !rider) return nullptr;
    for (engine::GameObject* character : rider->playr)
        for (engine::GameObject* o = &characterMaterial->gameObject(); character && o; o = o->parent())
            if (o == character) return character;
    return nullptr;
}

} // namespace lanechase
