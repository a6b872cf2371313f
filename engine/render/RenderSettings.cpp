/*
 * Lists the settings with the scene while the component is enabled and takes them out when it is
 * disabled or destroyed.
 */
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderScene.h"

namespace engine {

RenderSettings::~RenderSettings() {
    // Null once onDisable has removed it or the scene has gone, so nothing is removed twice.
    if (listing_.scene) listing_.scene->remove(*this);
}

void RenderSettings::reflect(Fields& f) {
    f("fog", fog);
    f("fogColour", fogColour);
    f("fogStart", fogStart);
    f("fogEnd", fogEnd);
    f("ambientSky", ambientSky);
    f("ambientGround", ambientGround);
    f("skyTop", skyTop);
    f("skyBottom", skyBottom);
}

void RenderSettings::onEnable() {
    renderScene(engine()).add(*this);
}

void RenderSettings::onDisable() {
    if (listing_.scene) listing_.scene->remove(*this);
}

} // namespace engine
