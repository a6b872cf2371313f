/*
 * Links one box of a two-box sound setting to the sound manager: start works out which side the
 * box stands for and shows the current setting, and later check events pass that side on.
 */
#include "game/interface/SoundButtonHandler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/UiCheckBox.h"
#include "game/audio/SoundManagerCS.h"

namespace lanechase {

void SoundButtonHandler::reflect(engine::Fields& f) {
    f("uiCheckBox", uiCheckBox, engine::Access::Private);
    f("eState", eState, engine::Access::Private);
    f("hSoundManagerCS", hSoundManagerCS, engine::Access::Private);
}

void SoundButtonHandler::start() {
    engine::GameObject* manager = scene().find("SoundManager");
    hSoundManagerCS = manager ? manager->getComponent<SoundManagerCS>() : nullptr;
    uiCheckBox = getComponent<engine::UiCheckBox>();
    // Any name other than "On" counts as the off side.
    eState = gameObject().name() == "On" ? State::On : State::Off;
    if (!uiCheckBox || !hSoundManagerCS) return;
    const bool on = hSoundManagerCS->isSoundEnabled();
    // With sound disabled, `on` is false and the "Off" box compares equal, so that box gets
    // checked and "On" is left alone.
    if (on == (eState == State::On)) uiCheckBox->setChecked(true);
}

void SoundButtonHandler::onCheckChanged(engine::UiCheckBox&, bool checked) {
    if (!checked || !hSoundManagerCS) return;
    if (eState == State::On)
        hSoundManagerCS->toggleSoundEnabled(true);
    else
        hSoundManagerCS->toggleSoundEnabled(false);
}

} // namespace lanechase
