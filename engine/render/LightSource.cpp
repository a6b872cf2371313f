/*
 * Lists a light in the render scene while it is enabled and converts it to the plain value the
 * renderer takes. Enabling adds it to the scene; disabling and destruction both go through the
 * listing, and do nothing when that names no scene.
 */
#include "engine/render/LightSource.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderScene.h"

namespace engine {

LightSource::~LightSource() {
    if (listing_.scene) listing_.scene->remove(*this);
}

void LightSource::reflect(Fields& f) {
    f("kind", kind);
    f("colour", colour);
    f("intensity", intensity);
    f("range", range);
    f("renderMode", renderMode);
}

void LightSource::onEnable() {
    renderScene(engine()).add(*this);
}

void LightSource::onDisable() {
    if (listing_.scene) listing_.scene->remove(*this);
}

// Fills direction, position and range for both kinds, so a reader must go by `kind` to know which
// apply.
Light LightSource::toLight() const {
    Light light;
    light.kind = kind == LightType::Point ? LightKind::point : LightKind::directional;
    light.direction = transform().forward();
    light.position = transform().position();
    light.range = range;
    light.colour = colour;
    light.intensity = intensity;
    return light;
}

} // namespace engine
