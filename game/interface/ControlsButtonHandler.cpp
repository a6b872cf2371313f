/*
 * Reads from its object's name which control scheme the box stands for, ticks the box at start if
 * that scheme is in force, and passes later ticks on to the runner.
 */
#include "game/interface/ControlsButtonHandler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/UiCheckBox.h"

namespace lanechase {

void ControlsButtonHandler::reflect(engine::Fields& f) {
    f("uiCheckBox", uiCheckBox, engine::Access::Private);
    f("eControlType", eControlType, engine::Access::Private);
    f("hControllerScriptCS", hControllerScriptCS, engine::Access::Private);
}

void ControlsButtonHandler::start() {
    engine::GameObject* player = scene().find("Player");
    hControllerScriptCS = player ? player->getComponent<ControllerScriptCS>() : nullptr;
    uiCheckBox = getComponent<engine::UiCheckBox>();
    eControlType = gameObject().name() == "Swipe" ? ControllerScriptCS::ControlType::Swipe
                                                  : ControllerScriptCS::ControlType::Gyro;
    if (!uiCheckBox || !hControllerScriptCS) return;
    const bool swipe = hControllerScriptCS->isSwipeControlEnabled();
    // With swipe on, the "Swipe" box compares true with true and is ticked; with swipe off, the
    // other box compares false with false.
    if (swipe == (eControlType == ControllerScriptCS::ControlType::Swipe)) uiCheckBox->setChecked(true);
}

void ControlsButtonHandler::onCheckChanged(engine::UiCheckBox&, bool checked) {
    // Unchecking is ignored, so only the newly checked box sets the scheme.
    if (!checked || !hControllerScriptCS) return;
    hControllerScriptCS->toggleSwipeControls(eControlType == ControllerScriptCS::ControlType::Swipe);
}

} // namespace lanechase
