#pragma once
#include "engine/core/Component.h"
#include "engine/ui/UiEvents.h"
#include "game/interface/WidgetMenuScript.h"

namespace lanechase {

class InGameScriptCS;

// What every widget button handler shares: the menu layer of "UI Root (2D)" and the run state of
// "Player", taken at creation, and closing the panel its button sits on (the button's parent).
class WidgetButtonHandler : public engine::Component, public engine::UiClickHandler {
public:
    void reflect(engine::Fields& f) override;
    void start() override;

protected:
    void closeOwnPanel();
    // Shows `menu` and closes the panel this button sits on.
    void switchTo(WidgetMenuScript::WidgetMenus menu);

    WidgetMenuScript* hWidgetMenuScript = nullptr;
    InGameScriptCS* hInGameScriptCS = nullptr;
};

} // namespace lanechase
