#pragma once
#include "engine/core/Component.h"
#include "game/shop/ShopTapHit.h"

#include <string>
#include <vector>

namespace engine {
class Camera;
class GameObject;
class MeshRenderer;
class TextMesh;
} // namespace engine

namespace lanechase {

class InGameScriptCS;
class ShopScriptCS;

// A costume on the shop's costume page: bought with shop coins, then equipped, which shows its
// character and records the choice the rider is dressed by in the next run. Costumes priced 0, 2000
// and 5000 are the free one and the two bought ones the run knows. Stays on from creation.
class ShopCostumeScriptCS : public engine::Component {
    ENGINE_COMPONENT(ShopCostumeScriptCS)
public:
    std::vector<engine::GameObject*> players;          // the three characters, this item's first
    engine::MeshRenderer* characterMaterial = nullptr; // the character's material, on its renderer
    std::string characterCostume;                      // the costume's texture by name
    int costumeCost = 0;                               // in shop coins
    std::vector<engine::GameObject*> buybtns;          // buy buttons of the 2000 and 5000 costumes
    std::vector<engine::GameObject*> equipbtns;        // their equip buttons, same order
    engine::GameObject* MoneyCanvas = nullptr;         // the not-enough-coins panel
    engine::GameObject* fistbuyButton = nullptr;       // buy button of the free costume
    engine::GameObject* firstEquipButton = nullptr;    // equip button of the free costume

    void reflect(engine::Fields& f) override;
    void start() override;
    void onGUI(engine::GuiPass pass) override;

    // Opening the costume page refreshes the buttons from what is owned; closing it changes nothing.
    void setShopCostumeScriptEnabled(bool state);
    void handlerCostumeItem(engine::GameObject* object);

private:
    void buy();
    void equip();
    void showOnlyFirstPlayer();
    void showBuyOrEquip(bool owned);

    int iTapState = 0;
    ShopTapHit hit;
    engine::Camera* HUDCamera = nullptr;
    bool costumeOwned = true;
    engine::GameObject* tBuyButton = nullptr;
    engine::GameObject* tEquipButton = nullptr;
    engine::MeshRenderer* mThumb = nullptr;
    engine::TextMesh* tmCost = nullptr;
    ShopScriptCS* hShopScriptCS = nullptr;
    InGameScriptCS* hInGameScriptCS = nullptr;
};

} // namespace lanechase
