#pragma once
#include "engine/core/Component.h"
#include "game/pickups/PowerupsMainControllerCS.h"
#include "game/shop/ShopTapHit.h"

namespace engine {
class Camera;
class GameObject;
class TextMesh;
} // namespace engine

namespace lanechase {

class InGameScriptCS;
class ShopScriptCS;

// A power-up upgrade on the shop's power-up page: each level bought lengthens the power-up and costs
// its price from both the shop balance and the run's coin count. Levels count from 1 in every launch;
// the level text shows the stored level. On only while its page is open.
class ShopPowerupScriptCS : public engine::Component {
    ENGINE_COMPONENT(ShopPowerupScriptCS)
public:
    int powerupUpgradeLevelMAX = 0; // upgrading stops at this level
    int upgradeCost = 0;            // price of one level, in shop coins
    PowerupsMainControllerCS::PowerUps powerup = PowerupsMainControllerCS::PowerUps::Magnetism;
    engine::GameObject* moneyCanvas = nullptr; // the not-enough-coins panel

    void reflect(engine::Fields& f) override;
    void start() override;
    void onGUI(engine::GuiPass pass) override;

    void setShopPowerupScriptEnabled(bool state) { setEnabled(state); }
    void handlerPowerupItem(engine::GameObject* object);

private:
    void showStoredLevel();

    int iTapState = 0;
    ShopTapHit hit;
    engine::Camera* HUDCamera = nullptr;
    int currentPowerupLevel = 1; // reached in this launch
    engine::GameObject* tBuyButton = nullptr;
    engine::TextMesh* tmCost = nullptr;
    ShopScriptCS* hShopScriptCS = nullptr;
    InGameScriptCS* hInGameScriptCS = nullptr;
    PowerupsMainControllerCS* hPowerupsMainControllerCS = nullptr;
};

} // namespace lanechase
