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

// A coin pack on the shop's coin page: it shows a price in dollars but takes no payment; every tap
// on its buy button adds its reward to the run's coin count. On only while its page is open.
class ShopIAPScriptCS : public engine::Component {
    ENGINE_COMPONENT(ShopIAPScriptCS)
public:
    float itemCost = 0; // the price shown, in dollars
    int itemReward = 0; // coins credited

    void reflect(engine::Fields& f) override;
    void start() override;
    void onGUI(engine::GuiPass pass) override;

    void setShopIAPScriptEnabled(bool state) { setEnabled(state); }
    void handlerIAPItem(engine::GameObject* object);

private:
    int iTapState = 0;
    ShopTapHit hit;
    engine::Camera* HUDCamera = nullptr;
    engine::GameObject* tBuyButton = nullptr;
    engine::TextMesh* tmItemCost = nullptr;
    engine::TextMesh* tmItemReward = nullptr;
    ShopScriptCS* hShopScriptCS = nullptr;
    InGameScriptCS* hInGameScriptCS = nullptr;
};

} // namespace lanechase
