#pragma once
#include "engine/core/Component.h"
#include "engine/render/RenderSystem.h"

namespace lanechase {

// On a camera: strips the expensive lighting from that camera's draw only (no pixel lights, one
// shadow cascade, no shadows, each by its flag) and puts the quality's values back after it.
class CsRendererLighter : public engine::Component, public engine::CameraRenderHooks {
    ENGINE_COMPONENT(CsRendererLighter)
public:
    bool pixelLight = true;
    bool shadowCasc = true;
    bool shadowDist = true;
    int pixelLightCount = 0;
    int shadowCascades = 0;
    float shadowDistance = 0;

    void reflect(engine::Fields& f) override;
    void onPreRender(engine::Camera& camera) override;
    void onPostRender(engine::Camera& camera) override;
};

} // namespace lanechase
