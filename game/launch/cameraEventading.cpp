#include "game/launch/cameraEventading.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace lanechase {

namespace {
constexpr float kRevealDelay = 2.0f; // game time; half of it in real time while fast-forwarding
constexpr float kFastScale = 2.0f;
} // namespace

void cameraEventading::reflect(engine::Fields& f) {
    using engine::Access;
    f("mainmenuGroup", mainmenuGroup);
    f("menuShow", menuShow);
    f("i", i, Access::Private);
    f("fast", fast);
}

void cameraEventading::awake() {
    defineMethod("activateMenuGroup", [this] { activateMenuGroup(); });
}

void cameraEventading::start() {
    invoke("activateMenuGroup", kRevealDelay);
}

void cameraEventading::activateMenuGroup() {
    menuShow = true;
    debugLog("menu reveal armed");
}

void cameraEventading::update() {
    const engine::Input& input = engine().input();
    engine::Time& time = engine().time();
    const bool pressed = input.pointerPressed();
    const bool released = input.pointerReleased();
    if (pressed && fast) time.timeScale = kFastScale;
    if (released) time.timeScale = 1;

    if (!menuShow) return;
    // A frame with a fresh press and no release waits, so the tap that speeds the intro up is not
    // taken as a tap on the menu that appears under it.
    if (!released && pressed) return;
    if (!released) debugLog("main menu shown");
    if (mainmenuGroup) mainmenuGroup->setActive(true);
    menuShow = false;
    fast = false;
}

} // namespace lanechase
