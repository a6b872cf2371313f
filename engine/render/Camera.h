#pragma once
#include "engine/core/Component.h"
#include "engine/render/CameraMath.h"
#include "engine/render/Listing.h"

#include <array>
#include <glm/glm.hpp>
#include <vector>

namespace engine {

class MeshRenderer;

enum class CameraProjection { Perspective, Orthographic };
template <> struct EnumNames<CameraProjection> {
    static constexpr std::array<EnumEntry, 2> entries{{{"Perspective", 0}, {"Orthographic", 1}}};
};

// What a camera does with its part of the screen before it draws.
enum class CameraClearFlags {
    Skybox,     // the scene's sky gradient (RenderSettings)
    SolidColor, // backgroundColour
    Depth,      // keeps the colour of the cameras drawn before it, draws on top of them
    Nothing
};
template <> struct EnumNames<CameraClearFlags> {
    static constexpr std::array<EnumEntry, 4> entries{
        {{"Skybox", 0}, {"SolidColor", 1}, {"Depth", 2}, {"Nothing", 3}}};
};

// A view into the scene from its object, looking along the object's +z with +x to the right of the
// screen. Cameras draw in `depth` order (lower first) into their `rect` of the screen. Screen points
// are pixels from the bottom left of the whole screen (app().screen), so the projections answer the
// same headless as in a window.
class Camera : public Component {
    ENGINE_COMPONENT(Camera)
public:
    static constexpr int layerCount = 32;

    CameraProjection projection = CameraProjection::Perspective;
    float fieldOfView = 60;     // vertical, degrees
    float orthographicSize = 5; // half the view height in world units
    float nearClip = 0.3f;
    float farClip = 1000;
    float depth = 0;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    glm::vec4 backgroundColour{0.19f, 0.3f, 0.47f, 1};
    int cullingMask = -1; // bit n draws layer n; -1 draws all
    // Per layer: objects whose bounds lie farther than this from the camera are not drawn; 0 uses
    // the far clip.
    std::array<float, layerCount> layerCullDistances{};
    glm::vec4 rect{0, 0, 1, 1}; // x, y, width, height as fractions of the screen, from its bottom left
    bool pixelLights = true;    // false: no point lights light what this camera draws
    bool shadows = true;        // false: it draws no blob shadows

    void reflect(Fields& f) override;
    void onEnable() override;
    void onDisable() override;
    ~Camera() override;

    // The enabled camera of an active object tagged "MainCamera", else the first enabled one.
    static Camera* main(Engine& engine);

    bool drawsLayer(int layer) const;
    // x, y, width, height in screen pixels, rounded as the renderer fills them.
    glm::vec4 pixelRect() const;
    float aspect() const;
    Projection lens() const;
    glm::mat4 cameraToWorld() const;

    // Pixels from the screen's bottom left; z is the distance in front of the camera (negative
    // behind it).
    glm::vec3 worldToScreenPoint(const glm::vec3& world) const;
    // From the near plane through the screen point (pixels from the bottom left).
    Ray screenPointToRay(glm::vec2 screen) const;
    glm::vec3 worldToViewportPoint(const glm::vec3& world) const;
    Ray viewportPointToRay(glm::vec2 viewport) const;

    // The renderers this camera draws now, in no particular order: enabled, on an active object, on
    // a layer of the culling mask, inside the view, no farther than the layer's cull distance, and
    // blob shadows only where shadows are drawn (this camera's switch and the quality's shadow
    // distance).
    void visibleRenderers(std::vector<MeshRenderer*>& out) const;

private:
    friend class RenderScene;
    Listing listing_;
};

} // namespace engine
