#pragma once
#include "engine/core/Component.h"
#include "engine/ui/UiEvents.h"

#include <string>

namespace engine {
class GameObject;
class MeshRenderer;
class UiLabel;
} // namespace engine

namespace lanechase {

class InGameScriptCS;
class WidgetMenuScript;

// A costume button of the widget shop's costume panel. A costume not owned yet is bought from the
// run's coin count; an owned one is put on at no charge. Either way the character material shows
// the costume, the rider's character that wears the material is the one shown, and the main menu
// comes back. Owned means the material already shows the costume or the store says it was bought.
// The purchase and the equipped rider are stored under the keys the 3D-text shop uses, so that the
// next start shows the same rider in the same costume.
class WidgetCostumeItemScript : public engine::Component, public engine::UiClickHandler {
    ENGINE_COMPONENT(WidgetCostumeItemScript)
public:
    engine::MeshRenderer* characterMaterial = nullptr; // the character's material, on its renderer
    std::string characterCostume;                      // the costume's texture by name
    int costumeCost = 0;                               // in coins

    void reflect(engine::Fields& f) override;
    void awake() override;
    void start() override;
    // The toolkit's click on this object's button; a child button may call "OnClick" instead.
    void onClick() override { OnClick(); }
    void OnClick();

private:
    // Puts the costume on, shows its wearer alone and stores it as the equipped rider.
    void wearCostume();
    // The rider's character (one of the runner's three) the material belongs to, or null.
    engine::GameObject* wearer();

    engine::GameObject* goBuyEquipButton = nullptr;
    engine::UiLabel* uilBuyEquipButton = nullptr;  // reads "BUY" or "EQUIP"
    engine::UiLabel* uilCostDescription = nullptr; // the price
    bool costumeOwned = false;
    InGameScriptCS* hInGameScriptCS = nullptr;
    WidgetMenuScript* hWidgetMenuScript = nullptr;
};

} // namespace lanechase
