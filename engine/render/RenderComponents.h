#pragma once

namespace engine {
class ComponentRegistry;

// MeshFilter, MeshRenderer, TextMesh, Camera, LightSource and RenderSettings.
void registerRenderComponents(ComponentRegistry& registry);
} // namespace engine
