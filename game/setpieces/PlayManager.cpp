/*
 * Steps an index through a fixed list of state names and makes a group of animators play the
 * chosen one. Start fills the list, gathers the animators and plays the first state; after that
 * the buttons drawn in onGUI move the index, and each move replays the whole group.
 */
#include "game/setpieces/PlayManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/gui/Gui.h"

namespace lanechase {

void PlayManager::reflect(engine::Fields& f) {
    f("playerGroup", playerGroup);
    f("animClipNameGroup", animClipNameGroup, engine::Access::Private);
    f("currentNumber", currentNumber, engine::Access::Private);
}

void PlayManager::start() {
    // Replaces whatever was loaded into these fields, so the browser begins at the first state
    // each time it starts.
    animClipNameGroup = {"Teat_01",       "Basic_Run_01",  "Basic_Run_02",     "Basic_Run_03",
                         "Basic_Walk_01", "Basic_Walk_02", "Etc_Walk_Zombi_01"};
    currentNumber = 0;
    playerGroup.clear();
    engine::GameObject* group = scene().find("PlayerGroup");
    if (!group) {
        debugLog(
            "EXCEPTION: PlayManager finds no \"PlayerGroup\" in the scene. Check the user documentation.");
        return;
    }
    group->getComponentsInChildren(playerGroup);
    replay();
}

// The view points into the stored string, so it holds only while the list is left unchanged.
std::string_view PlayManager::currentName() const {
    if (animClipNameGroup.empty()) return {};
    return animClipNameGroup[static_cast<std::size_t>(currentNumber)];
}

void PlayManager::replay() {
    for (engine::Animator* a : playerGroup) {
        if (!a) continue;
        a->setSpeed(1);
        a->play(currentName());
    }
}

void PlayManager::previous() {
    if (animClipNameGroup.empty()) return;
    // Wraps below zero: from index 0 the step gives -1, which becomes 6 with seven names.
    if (--currentNumber < 0) currentNumber = static_cast<std::int32_t>(animClipNameGroup.size()) - 1;
    replay();
}

void PlayManager::next() {
    if (animClipNameGroup.empty()) return;
    // Wraps past the end: from 6 the step gives 7, which equals the size and becomes 0.
    if (++currentNumber >= static_cast<std::int32_t>(animClipNameGroup.size())) currentNumber = 0;
    replay();
}

void PlayManager::onGUI(engine::GuiPass) {
    engine::Gui& gui = engine::gui(engine());
    if (gui.button({50, 50, 50, 50}, "<")) previous();
    if (gui.button({160, 50, 50, 50}, ">")) next();
    // Drawn after the buttons, so a click handled above already shows its new name here.
    gui.label({240, 50, 200, 100}, currentName());
}

} // namespace lanechase
