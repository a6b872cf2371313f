#pragma once
#include "engine/core/Component.h"
#include "engine/ui/UiEvents.h"
#include "game/runner/ControllerScriptCS.h"

namespace engine {
class UiCheckBox;
}

namespace lanechase {

// One box of the settings panel's controls pair: the box named "Swipe" turns swipe controls on when
// it becomes checked, the other one turns tilt controls on. The runner stores the choice.
class ControlsButtonHandler : public engine::Component, public engine::UiCheckHandler {
    ENGINE_COMPONENT(ControlsButtonHandler)
public:
    void reflect(engine::Fields& f) override;
    void start() override;
    void onCheckChanged(engine::UiCheckBox& box, bool checked) override;

private:
    engine::UiCheckBox* uiCheckBox = nullptr;
    ControllerScriptCS::ControlType eControlType = ControllerScriptCS::ControlType::Swipe;
    ControllerScriptCS* hControllerScriptCS = nullptr;
};

} // namespace lanechase
