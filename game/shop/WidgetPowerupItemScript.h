#pragma once
#include "engine/core/Component.h"
#include "engine/ui/UiEvents.h"
#include "game/pickups/PowerupsMainControllerCS.h"

namespace engine {
class UiLabel;
} // namespace engine

namespace lanechase {

class InGameScriptCS;
class WidgetMenuScript;

// A power-up upgrade button of the widget shop: each level bought from the run's coin count
// lengthens the power-up. Levels count from 1 in every launch and nothing about them is stored.
class WidgetPowerupItemScript : public engine::Component, public engine::UiClickHandler {
    ENGINE_COMPONENT(WidgetPowerupItemScript)
public:
    int powerupUpgradeLevelMAX = 0; // upgrading stops at this level
    int upgradeCost = 0;            // price of one level, in coins
    PowerupsMainControllerCS::PowerUps powerup = PowerupsMainControllerCS::PowerUps::Magnetism;

    void reflect(engine::Fields& f) override;
    void awake() override;
    void start() override;
    // The toolkit's click on this object's button; a child button may call "OnClick" instead.
    void onClick() override { OnClick(); }
    void OnClick();

private:
    InGameScriptCS* hInGameScriptCS = nullptr;
    WidgetMenuScript* hWidgetMenuScript = nullptr;
    PowerupsMainControllerCS* hPowerupsMainControllerCS = nullptr;
    int currentPowerupLevel = 1;               // reached in this launch
    engine::UiLabel* uilLevelText = nullptr;   // written after the first purchase
    engine::UiLabel* uilUpgradeCost = nullptr; // the price
};

} // namespace lanechase
