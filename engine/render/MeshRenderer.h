#pragma once
#include "engine/core/Component.h"
#include "engine/render/Bounds.h"
#include "engine/render/Listing.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <string_view>

namespace engine {

class MeshSource;

enum class Shading {
    Lit,             // ambient light plus the lights
    Unlit,           // the colour as it is
    Transparent,     // lit, blended by the colour's alpha, drawn after the solid things
    BlobShadow,      // a soft dark disc over the mesh's uv square, lying on the ground
    UnlitTransparent // the colour as it is, blended by its alpha (panels and overlays)
};
template <> struct EnumNames<Shading> {
    static constexpr std::array<EnumEntry, 5> entries{
        {{"Lit", 0}, {"Unlit", 1}, {"Transparent", 2}, {"BlobShadow", 3}, {"UnlitTransparent", 4}}};
};

// How a renderer paints its mesh.
struct MeshMaterial {
    glm::vec4 colour{1}; // rgba 0..1; multiplies the texture
    std::string texture; // a texture by name (content/textures/NAME.png, or one added in code); empty: none
    Shading shading = Shading::Lit;
    bool fog = true;           // fades into the fog with distance when the scene has fog
    glm::vec2 textureScale{1}; // uv * textureScale + textureOffset
    glm::vec2 textureOffset{0};

    void reflect(Fields& f);
};

// Draws the mesh of a MeshFilter or TextMesh on the same object with its material, for every camera
// whose culling mask holds the object's layer. Hidden by disabling it. Everything answers headless.
class MeshRenderer : public Component {
    ENGINE_COMPONENT(MeshRenderer)
public:
    MeshMaterial material;

    MeshRenderer() = default;
    // Copies the material; the copy finds its own object's mesh when it wakes.
    MeshRenderer(const MeshRenderer& o) : Component(o), material(o.material) {}
    ~MeshRenderer() override;

    void reflect(Fields& f) override;
    void awake() override;
    void onEnable() override;
    void onDisable() override;

    // The texture the material shows, replaceable at any time ("" for none).
    void setMainTexture(std::string_view name) { material.texture = name; }
    const std::string& mainTexture() const { return material.texture; }

    // World-space box around the drawn mesh; empty (Bounds::isEmpty) while there is no mesh.
    Bounds bounds() const;
    // The mesh it draws; null when its object has none.
    const MeshSource* source() const { return source_; }
    void setSource(const MeshSource* source) { source_ = source; }

private:
    friend class RenderScene;
    const MeshSource* source_ = nullptr;
    Listing listing_;
    // World bounds, kept while neither the transform nor the mesh changed.
    mutable Bounds cachedBounds_ = Bounds::empty();
    mutable std::uint64_t cachedVersion_ = ~std::uint64_t{0};
    mutable const void* cachedMesh_ = nullptr;
    mutable std::uint64_t cachedRevision_ = 0;
};

// The eight corners of `local` carried by `localToWorld`, boxed again.
Bounds transformBounds(const Bounds& local, const glm::mat4& localToWorld);

} // namespace engine
