#pragma once
#include "engine/core/Component.h"
#include "engine/ui/UiEvents.h"

namespace engine {
class UiLabel;
} // namespace engine

namespace lanechase {

class InGameScriptCS;
class WidgetMenuScript;

// A utility button of the widget shop, paid for from the run's coin count when it covers the price.
class WidgetUtilityItemScript : public engine::Component, public engine::UiClickHandler {
    ENGINE_COMPONENT(WidgetUtilityItemScript)
public:
    int itemCost = 0; // price in coins

    void reflect(engine::Fields& f) override;
    void awake() override;
    void start() override;
    // The toolkit's click on this object's button; a child button may call "OnClick" instead.
    void onClick() override { OnClick(); }
    void OnClick();

private:
    InGameScriptCS* hInGameScriptCS = nullptr;
    WidgetMenuScript* hWidgetMenuScript = nullptr;
    engine::UiLabel* uilCost = nullptr; // the price
};

} // namespace lanechase
