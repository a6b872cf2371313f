/*
 * Registers the render components, from meshes and text to cameras, lights, render settings and
 * ambient occlusion, with the registry the caller passes in; a new render component needs its own
 * line here.
 */
#include "engine/render/RenderComponents.h"
#include "engine/core/Registry.h"
#include "engine/render/AmbientOcclusion.h"
#include "engine/render/Camera.h"
#include "engine/render/LightSource.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextMesh.h"

namespace engine {

void registerRenderComponents(ComponentRegistry& registry) {
    registry.add<MeshFilter>(0);
    registry.add<MeshRenderer>(0);
    registry.add<TextMesh>(0);
    registry.add<Camera>(0);
    registry.add<LightSource>(0);
    registry.add<RenderSettings>(0);
    registry.add<AmbientOcclusion>(0);
}

} // namespace engine
