#pragma once
#include "engine/render/Bounds.h"
#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <vector>

// The GL objects behind the device's handles, and how they are filled and released. All need a
// current GL context.
namespace engine {

struct MeshData;

struct GpuMesh {
    unsigned vertexArray = 0, vertexBuffer = 0, indexBuffer = 0;
    std::size_t vertexBytes = 0, indexBytes = 0; // buffer capacities
    int indexCount = 0;
    Bounds bounds;
};

struct TextureOptions {
    bool mipmaps = true; // smooth far away; text and tiled ground want them
    bool repeat = true;  // uv outside 0..1 wraps (tiling), else clamps to the edge
    bool smooth = true;  // linear filtering, else nearest (pixel art, exact test colours)
    // Keeps only the alpha, a quarter of the memory; it samples as white with that alpha (glyph
    // atlases, whose colour is white anyway). Its pixels may come as that one byte each.
    bool alphaOnly = false;
};

struct GpuTexture {
    unsigned texture = 0;
    glm::ivec2 size{0};
    TextureOptions options;
};

struct GpuTarget {
    unsigned framebuffer = 0, colour = 0, depth = 0;
    glm::ivec2 size{0};
};

// 32-bit words per interleaved vertex: position 3 floats, normal 3 signed 16-bit units (and one
// unused), uv 2 floats, colour 4 half floats: 36 bytes where floats throughout took 48, and no
// visible difference (the normals are finer than a shade step, the colours finer than the frame's).
inline constexpr int wordsPerVertex = 9;

// Fills (or refills, reusing the buffers when they are big enough) from CPU data. `staging` is
// scratch memory kept by the caller, its floats used as storage for the packed words. Throws
// std::invalid_argument on inconsistent data.
void uploadMesh(GpuMesh& mesh, const MeshData& data, std::vector<float>& staging);
void releaseMesh(GpuMesh& mesh);

// RGBA8 (or, for an alpha-only texture, one byte a pixel), rows in upload order (row 0 at uv y 0).
// Throws std::invalid_argument when the pixel count does not match the size.
void uploadTexture(GpuTexture& texture, glm::ivec2 size, std::span<const std::uint8_t> pixels);
void releaseTexture(GpuTexture& texture);

// Colour RGBA8 and a float depth texture at `size`; throws RenderError when the driver refuses it.
void resizeTarget(GpuTarget& target, glm::ivec2 size);
void releaseTarget(GpuTarget& target);

} // namespace engine
