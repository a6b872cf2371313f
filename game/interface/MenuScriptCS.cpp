#include "game/interface/MenuScriptCS.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace lanechase {

void MenuScriptCS::reflect(engine::Fields& f) {
    f("CurrentMenu", CurrentMenu, engine::Access::Private);
    f("iResumeGameState", iResumeGameState);
}

void MenuScriptCS::awake() {
    _share = this;
}

void MenuScriptCS::onDestroy() {
    if (_share == this) _share = nullptr;
}

void MenuScriptCS::ShowMenu(int index) {
    CurrentMenu = index;
    hideHUDElements();
}

void MenuScriptCS::CloseMenu(int) {
    CurrentMenu = -1;
}

void MenuScriptCS::setMenuScriptStatus(bool flag) {
    if (enabled() != flag) setEnabled(flag);
}

void MenuScriptCS::moveHUDGroupTo(float height) {
    engine::GameObject* group = scene().find("HUDMainGroup/HUDGroup");
    if (!group) return;
    glm::vec3 p = group->transform().position();
    p.y = height;
    group->transform().setPosition(p);
}

} // namespace lanechase
