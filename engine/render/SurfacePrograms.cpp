/*
 * Builds and caches one GL program for each combination of surface steps. A request is first
 * normalised by SurfaceVariant::of, whose result maps through index() to a fixed slot in the
 * program array. On the first request for a slot, get() puts a preamble of defines before the
 * shared sources, compiles them and looks up the uniform locations; later requests return the same
 * entry.
 */
#include "engine/render/SurfacePrograms.h"
#include "engine/render/LightSelection.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderSources.h"

#include <algorithm>
#include <string>

namespace engine {

namespace {

std::string preamble(const SurfaceVariant& v) {
    const auto flag = [](const char* name, bool on) {
        return std::string("#define ") + name + (on ? " 1\n" : " 0\n");
    };
    // GLSL wants #version ahead of everything else, which is why the shared surface sources carry
    // none and it comes from here. POINT_LIGHTS is a number because the shader uses it both as a
    // condition and as an array size.
    return "#version 330 core\n" + flag("LIT", v.surface == Surface::lit) +
           flag("UNLIT", v.surface == Surface::unlit) + flag("BLOB", v.surface == Surface::blobShadow) +
           flag("TEXTURED", v.textured) + flag("FOG", v.fog) + "#define POINT_LIGHTS " +
           std::to_string(v.pointLights) + "\n";
}

std::string nameOf(const SurfaceVariant& v) {
    const char* surface = v.surface == Surface::lit     ? "lit"
                          : v.surface == Surface::unlit ? "unlit"
                                                        : "blob shadow";
    return std::string("surface (") + surface + (v.textured ? ", textured" : "") + (v.fog ? ", fog" : "") +
           (v.pointLights > 0 ? ", " + std::to_string(v.pointLights) + " point lights" : "") + ")";
}

// The initialiser is positional: this order must match the field order of SurfaceUniforms. All the
// fields are ints, so a swap would still compile.
SurfaceUniforms locate(const ShaderProgram& s) {
    return {s.uniform("uModel"),
            s.uniform("uNormalMatrix"),
            s.uniform("uViewProjection"),
            s.uniform("uUvTransform"),
            s.uniform("uColour"),
            s.uniform("uFogColour"),
            s.uniform("uFogRange"),
            s.uniform("uCamera"),
            s.uniform("uAmbientSky"),
            s.uniform("uAmbientGround"),
            s.uniform("uDirectionalCount"),
            s.uniform("uDirectionalToLight"),
            s.uniform("uDirectionalColour"),
            s.uniform("uPointPositionRange"),
            s.uniform("uPointColour"),
            s.uniform("uTexture")};
}

} // namespace

SurfaceVariant SurfaceVariant::of(Surface surface, bool textured, bool fog, int pointLights) {
    int slots = 0;
    if (surface == Surface::lit && pointLights > 0) {
        // Doubles until the capped light count fits: 3 lights go 1, 2, 4 and take 4 slots.
        slots = 1;
        while (slots < std::min(pointLights, maxPointLightsPerDraw)) slots *= 2;
    }
    return {surface, textured && surface != Surface::blobShadow, fog, slots};
}

int SurfaceVariant::index() const {
    const int t = textured ? 1 : 0, f = fog ? 1 : 0;
    switch (surface) {
    case Surface::lit: {
        // 0, 1, 2, 4, 8 slots: 0..4.
        int p = 0;
        // Counts halvings down to zero: 8, 4, 2, 1 gives p = 4, while 0 slots gives 0.
        for (int slots = pointLights; slots > 0; slots /= 2) ++p;
        // Lit variants fill 0 to 19: textured with fog and 8 slots is (2 + 1) * 5 + 4 = 19. Unlit
        // follows at 20 to 23 and blob shadows at 24 and 25, which must stay in step with
        // SurfaceVariant::count.
        return (t * 2 + f) * 5 + p;
    }
    case Surface::unlit:
        return 20 + t * 2 + f;
    case Surface::blobShadow:
        return 24 + f;
    }
    return 0;
}

SurfacePrograms::SurfacePrograms() {
    get(SurfaceVariant::of(Surface::lit, false, true, 0));
}

SurfacePrograms::~SurfacePrograms() = default;

SurfacePrograms::Program& SurfacePrograms::get(const SurfaceVariant& variant) {
    Program& p = programs_[static_cast<std::size_t>(variant.index())];
    if (!p.shader) {
        const std::string head = preamble(variant);
        const std::string vertex = head + shaderSources::surfaceVertex;
        const std::string fragment = head + shaderSources::surfaceFragment;
        // If this throws, the slot's shader stays null and the next request tries to build it
        // again.
        p.shader = std::make_unique<ShaderProgram>(nameOf(variant), vertex.c_str(), fragment.c_str());
        p.u = locate(*p.shader);
        p.viewStamp = 0;
    }
    return p;
}

} // namespace engine
