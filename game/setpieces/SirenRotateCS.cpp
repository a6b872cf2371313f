/*
 * Drives a two-lamp siren on two clocks: the spin advances in the physics tick, the flashing in
 * the frame update. Flashing adds up frame time and flips one flag, from which showFlash derives
 * both lamp colours and the light's colour. Start must come before the first physics tick, because
 * it sets the transform that fixedUpdate rotates.
 */
#include "game/setpieces/SirenRotateCS.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/LightSource.h"
#include "engine/render/MeshRenderer.h"

#include <cmath>

namespace lanechase {

namespace {
constexpr float kFullTurnPerTick = 8; // degrees the turn per physics tick eases towards
}

void SirenRotateCS::reflect(engine::Fields& f) {
    using engine::Access;
    f("fFlashInterval", fFlashInterval);
    f("mrRed", mrRed);
    f("mrBlue", mrBlue);
    f("lFlash", lFlash);
    f("v4RedColour", v4RedColour);
    f("v4BlueColour", v4BlueColour);
    f("fDimFactor", fDimFactor);
    f("fFlashClock", fFlashClock, Access::Private);
    f("bRedLit", bRedLit, Access::Private);
    f("tBackgroundRotation", tBackgroundRotation, Access::Private);
    f("fBackgroundRotateValue", fBackgroundRotateValue, Access::Private);
}

void SirenRotateCS::start() {
    fFlashClock = 0;
    bRedLit = true;
    tBackgroundRotation = &transform();
    showFlash();
}

void SirenRotateCS::fixedUpdate() {
    // Closes a fraction of the remaining gap each tick: with a deltaTime of 0.02 the turn goes
    // from 0 to 0.16, then to about 0.317, ever more slowly towards 8.
    fBackgroundRotateValue = std::lerp(fBackgroundRotateValue, kFullTurnPerTick, engine().time().deltaTime);
    tBackgroundRotation->rotate({0, fBackgroundRotateValue, 0});
}

void SirenRotateCS::update() {
    fFlashClock += engine().time().deltaTime;
    // An interval of zero or less stops the flashing and leaves the current lamp lit.
    if (fFlashInterval > 0 && fFlashClock >= fFlashInterval) {
        // Subtracting keeps the excess, so the rhythm does not drift: at 0.26 with an interval of
        // 0.25, the next flash starts at 0.01.
        fFlashClock -= fFlashInterval;
        bRedLit = !bRedLit;
        showFlash();
    }
}

void SirenRotateCS::showFlash() {
    // The last factor is 1, so dimming leaves alpha alone: the default red becomes (0.2, 0.016,
    // 0.016, 1).
    const glm::vec4 dim{fDimFactor, fDimFactor, fDimFactor, 1};
    if (mrRed) mrRed->material.colour = bRedLit ? v4RedColour : v4RedColour * dim;
    if (mrBlue) mrBlue->material.colour = bRedLit ? v4BlueColour * dim : v4BlueColour;
    if (lFlash) lFlash->colour = glm::vec3(bRedLit ? v4RedColour : v4BlueColour);
}

} // namespace lanechase
