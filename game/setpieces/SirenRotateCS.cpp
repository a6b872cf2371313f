#include "game/setpieces/SirenRotateCS.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/LightSource.h"
#include "engine/render/MeshRenderer.h"

#include <cmath>

namespace lanechase {

void SirenRotateCS::reflect(engine::Fields& f) {
    using engine::Access;
    f("fRotationSpeed", fRotationSpeed);
    f("fFlashInterval", fFlashInterval);
    f("mrRed", mrRed);
    f("mrBlue", mrBlue);
    f("lFlash", lFlash);
    f("v4RedColour", v4RedColour);
    f("v4BlueColour", v4BlueColour);
    f("fDimFactor", fDimFactor);
    f("fFlashClock", fFlashClock, Access::Private);
    f("bRedLit", bRedLit, Access::Private);
    f("v3Angles", v3Angles, Access::Private);
}

void SirenRotateCS::start() {
    fFlashClock = 0;
    bRedLit = true;
    v3Angles = transform().localEulerAngles();
    showFlash();
}

void SirenRotateCS::update() {
    const float dt = engine().time().deltaTime;
    v3Angles.y = std::fmod(v3Angles.y + fRotationSpeed * dt, 360.0f);
    transform().setLocalEulerAngles(v3Angles);

    fFlashClock += dt;
    if (fFlashInterval > 0 && fFlashClock >= fFlashInterval) {
        fFlashClock -= fFlashInterval;
        bRedLit = !bRedLit;
        showFlash();
    }
}

void SirenRotateCS::showFlash() {
    const glm::vec4 dim{fDimFactor, fDimFactor, fDimFactor, 1};
    if (mrRed) mrRed->material.colour = bRedLit ? v4RedColour : v4RedColour * dim;
    if (mrBlue) mrBlue->material.colour = bRedLit ? v4BlueColour * dim : v4BlueColour;
    if (lFlash) lFlash->colour = glm::vec3(bRedLit ? v4RedColour : v4BlueColour);
}

} // namespace lanechase
