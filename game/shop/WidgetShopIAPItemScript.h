#pragma once
#include "engine/core/Component.h"
#include "engine/ui/UiEvents.h"

namespace engine {
class UiLabel;
} // namespace engine

namespace lanechase {

class InGameScriptCS;
class WidgetMenuScript;

// A coin pack button of the widget shop: it shows a price in dollars but takes no payment; every
// click adds its reward to the run's coin count.
class WidgetShopIAPItemScript : public engine::Component, public engine::UiClickHandler {
    ENGINE_COMPONENT(WidgetShopIAPItemScript)
public:
    float itemCost = 0; // the price shown, in dollars
    int itemReward = 0; // coins credited

    void reflect(engine::Fields& f) override;
    void awake() override;
    void start() override;
    // The toolkit's click on this object's button; a child button may call "OnClick" instead.
    void onClick() override { OnClick(); }
    void OnClick();

private:
    engine::UiLabel* uilCost = nullptr;   // the price, "$ 0.99"
    engine::UiLabel* uilReward = nullptr; // the coins credited
    WidgetMenuScript* hWidgetMenuScript = nullptr;
    InGameScriptCS* hInGameScriptCS = nullptr;
};

} // namespace lanechase
