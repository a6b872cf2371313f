#pragma once
#include "engine/render/RenderTypes.h"

#include <array>
#include <cstdint>
#include <memory>

namespace engine {

class ShaderProgram;

// Which steps a surface's pixels take. A software renderer runs every branch of a shader for every
// pixel, so each combination is a program of its own that holds only its steps.
struct SurfaceVariant {
    Surface surface = Surface::lit;
    bool textured = false; // multiplies by a texture (never for blob shadows)
    bool fog = false;      // fades with distance
    // Point lights a lit surface takes: 0, 1, 2, 4 or 8 slots. The shader's loop over them has a
    // fixed length, so it is unrolled; slots beyond the draw's lights are given no colour.
    int pointLights = 0;

    // Collapses what the surface does not use (an unlit surface has no point lights) and rounds
    // the point lights up to the slots of a program.
    static SurfaceVariant of(Surface surface, bool textured, bool fog, int pointLights);
    int index() const;
    static constexpr int count = 26;
};

// Uniform locations of one surface program; -1 where the program has no use for it.
struct SurfaceUniforms {
    int model, normalMatrix, viewProjection, uvTransform, colour, fogColour, fogRange, camera, ambientSky,
        ambientGround, directionalCount, directionalToLight, directionalColour, pointPositionRange,
        pointColour, texture;
};

// The surface programs, one per variant, built when first asked for. Needs a current GL context
// for its whole life.
class SurfacePrograms {
public:
    struct Program {
        std::unique_ptr<ShaderProgram> shader;
        SurfaceUniforms u{};
        std::uint64_t viewStamp = 0; // the view whose uniforms it holds
    };

    // Builds the variant most surfaces use, so that broken sources show at start-up (the others are
    // built when first drawn); throws RenderError.
    SurfacePrograms();
    ~SurfacePrograms();
    SurfacePrograms(const SurfacePrograms&) = delete;
    SurfacePrograms& operator=(const SurfacePrograms&) = delete;

    // Throws RenderError when the variant does not build.
    Program& get(const SurfaceVariant& variant);

private:
    std::array<Program, SurfaceVariant::count> programs_;
};

} // namespace engine
