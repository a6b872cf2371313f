#pragma once
#include "engine/render/CameraMath.h"
#include <cstdint>
#include <glm/glm.hpp>
#include <span>

namespace engine {

// Handles to GPU resources owned by the RenderDevice. A default handle is "none"; a destroyed
// resource's handle goes stale (the device ignores it) instead of naming a later resource.
struct MeshId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    bool valid() const { return generation != 0; }
    bool operator==(const MeshId&) const = default;
};
struct TextureId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    bool valid() const { return generation != 0; }
    bool operator==(const TextureId&) const = default;
};
struct TargetId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    bool valid() const { return generation != 0; }
    bool operator==(const TargetId&) const = default;
};

enum class Surface {
    lit,       // ambient plus lights
    unlit,     // colour as is (text, sky props, effects)
    blobShadow // soft dark disc over the uv square, always transparent, drawn on top of the ground
};

struct Material {
    glm::vec4 colour{1}; // multiplies the vertex colours and the texture
    TextureId texture{}; // none: plain colour
    Surface surface = Surface::lit;
    bool transparent = false; // alpha-blended, drawn after the opaque items, far to near
    bool fog = true;          // fades into the fog colour when fog is on
    glm::vec2 uvScale{1};     // texture coordinates are uv * uvScale + uvOffset
    glm::vec2 uvOffset{0};

    bool blended() const { return transparent || surface == Surface::blobShadow; }
    static Material blobShadow(float opacity = 0.5f) {
        Material m;
        m.colour = glm::vec4(0, 0, 0, opacity);
        m.surface = Surface::blobShadow;
        m.transparent = true;
        return m;
    }
};

struct DrawItem {
    MeshId mesh;
    glm::mat4 model{1}; // local to world
    Material material;
};

enum class LightKind { directional, point };

struct Light {
    LightKind kind = LightKind::directional;
    glm::vec3 direction{0, -1, 0}; // where a directional light shines to (world)
    glm::vec3 position{0};         // point light (world)
    float range = 10.0f;           // point light: no effect beyond this distance
    glm::vec3 colour{1};
    float intensity = 1.0f;
};

// Linear fog by distance from the camera.
struct Fog {
    bool enabled = false;
    glm::vec3 colour{0.75f, 0.85f, 0.95f};
    float start = 0.0f;
    float end = 300.0f;
};

// What lights a view: ambient light blends from ground to sky colour with the surface's
// up-facing, then the lights add on top.
struct Environment {
    glm::vec3 ambientSky{0.45f, 0.5f, 0.6f};
    glm::vec3 ambientGround{0.25f, 0.22f, 0.2f};
    std::span<const Light> lights;
    Fog fog;
};

enum class ClearMode {
    skyGradient, // colour and depth; colour from skyBottom at the horizon to skyTop overhead
    colour,      // clearColour and depth
    depthOnly,
    none
};

// One camera's render.
struct View {
    glm::mat4 cameraToWorld{1}; // the camera looks along its +z
    Projection projection;
    // x, y, width, height as fractions of the target, from its bottom left.
    glm::vec4 viewport{0, 0, 1, 1};
    ClearMode clear = ClearMode::colour;
    glm::vec4 clearColour{0, 0, 0, 1};
    // The sky is not fogged: a fog colour equal to skyBottom fades the far scene into the horizon.
    glm::vec3 skyTop{0.35f, 0.6f, 0.95f};
    glm::vec3 skyBottom{0.8f, 0.9f, 1.0f};
};

} // namespace engine
