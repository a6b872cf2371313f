#pragma once
#include "engine/core/Component.h"
#include "game/shop/ShopTapHit.h"

namespace engine {
class Camera;
class GameObject;
class TextMesh;
} // namespace engine

namespace lanechase {

class InGameScriptCS;
class ShopScriptCS;

// A utility on the shop's utility page, paid for from the run's coin count when it covers the price.
// On only while its page is open.
class ShopUtilityScriptCS : public engine::Component {
    ENGINE_COMPONENT(ShopUtilityScriptCS)
public:
    int itemCost = 0; // price in coins

    void reflect(engine::Fields& f) override;
    void start() override;
    void onGUI(engine::GuiPass pass) override;

    void setShopUtilityScriptEnabled(bool state) { setEnabled(state); }
    void handlerUtilityItem(engine::GameObject* object);

private:
    int iTapState = 0;
    ShopTapHit hit;
    engine::Camera* HUDCamera = nullptr;
    engine::GameObject* tBuyButton = nullptr;
    engine::TextMesh* tmCost = nullptr;
    ShopScriptCS* hShopScriptCS = nullptr;
    InGameScriptCS* hInGameScriptCS = nullptr;
};

} // namespace lanechase
