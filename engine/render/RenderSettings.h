#pragma once
#include "engine/core/Component.h"
#include "engine/render/Listing.h"

#include <glm/glm.hpp>

namespace engine {

// The scene's sky, fog and ambient light; one per scene (the first enabled one counts). Without one
// the renderer's defaults apply and there is no fog. A fog colour equal to skyBottom fades the far
// scene into the horizon.
class RenderSettings : public Component {
    ENGINE_COMPONENT(RenderSettings)
public:
    bool fog = false;
    glm::vec3 fogColour{0.8f, 0.9f, 1.0f};
    float fogStart = 0; // linear fog by distance from the camera, world units
    float fogEnd = 300;
    glm::vec3 ambientSky{0.45f, 0.5f, 0.6f};     // ambient light on faces looking up
    glm::vec3 ambientGround{0.25f, 0.22f, 0.2f}; // on faces looking down
    glm::vec3 skyTop{0.35f, 0.6f, 0.95f};        // the sky gradient overhead
    glm::vec3 skyBottom{0.8f, 0.9f, 1.0f};       // at the horizon

    ~RenderSettings() override;
    void reflect(Fields& f) override;
    void onEnable() override;
    void onDisable() override;

private:
    friend class RenderScene;
    Listing listing_;
};

} // namespace engine
