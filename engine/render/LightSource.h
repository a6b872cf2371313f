#pragma once
#include "engine/core/Component.h"
#include "engine/render/Listing.h"
#include "engine/render/RenderTypes.h"

#include <glm/glm.hpp>

namespace engine {

enum class LightType { Directional, Point };
template <> struct EnumNames<LightType> {
    static constexpr std::array<EnumEntry, 2> entries{{{"Directional", 0}, {"Point", 1}}};
};

// How a light is counted against the quality level's pixel light count.
enum class LightRenderMode {
    Auto,       // a pixel light while the count allows (directional lights are served first)
    ForcePixel, // always a pixel light, beyond the count
    ForceVertex // never takes a pixel light: a directional light still lights every face the same
                // way (the faces are flat), a point light then lights nothing
};
template <> struct EnumNames<LightRenderMode> {
    static constexpr std::array<EnumEntry, 3> entries{{{"Auto", 0}, {"ForcePixel", 1}, {"ForceVertex", 2}}};
};

// A light on its object: a directional light shines along the object's +z, a point light from its
// position out to `range`. Lights while enabled on an active object.
class LightSource : public Component {
    ENGINE_COMPONENT(LightSource)
public:
    LightType kind = LightType::Directional;
    glm::vec3 colour{1};
    float intensity = 1;
    float range = 10; // point lights: nothing beyond this distance
    LightRenderMode renderMode = LightRenderMode::Auto;

    ~LightSource() override;
    void reflect(Fields& f) override;
    void onEnable() override;
    void onDisable() override;

    // The light as the renderer takes it, where its object is now.
    Light toLight() const;

private:
    friend class RenderScene;
    Listing listing_;
};

} // namespace engine
