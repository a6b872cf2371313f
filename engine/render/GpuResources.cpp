/*
 * Creates, fills and releases the GL objects for meshes, textures and render targets. A zero GL
 * name marks an object not yet made: the first upload or resize generates the names, later ones
 * reuse them, and release resets the struct so the cycle can start again. Mesh data is packed into
 * 9-word vertices on the CPU before it goes to the buffers. Input checks come before the first GL
 * call, so rejected data leaves the existing object as it was.
 */
#include "engine/render/GpuResources.h"
#include "engine/render/MeshData.h"
#include "engine/render/RenderError.h"
#include "engine/render/ShaderSources.h"
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <epoxy/gl.h>
#include <glm/gtc/packing.hpp>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

static_assert(sizeof(float) == 4, "vertex words are stored in floats");

// Records the layout in the bound vertex array, reading from whatever buffer is bound to
// GL_ARRAY_BUFFER at the time, so both must be bound first. Offsets are in words: the normal's
// offset 3 means byte 12 of the 36-byte stride.
void attribute(unsigned location, int components, GLenum type, bool normalised, int offsetWords) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, components, type, normalised ? GL_TRUE : GL_FALSE, wordsPerVertex * 4,
                          reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offsetWords) * 4));
}

// Two signed 16-bit values in one word, the first in the low half (first in memory on the
// little-endian machines the game runs on, as GL reads them).
std::uint32_t packShorts(float first, float second) {
    const auto unit = [](float v) {
        // Going through the unsigned 16-bit type stops a negative value's sign bits from spreading
        // into the other half. The pair (1, -1) becomes 0x7FFF and 0x8001, packed as 0x80017FFF.
        return static_cast<std::uint32_t>(static_cast<std::uint16_t>(
            static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f))));
    };
    return unit(first) | unit(second) << 16;
}

// Replaces a buffer's content, growing it only when the new data does not fit.
void fill(GLenum target, std::size_t& capacity, const void* data, std::size_t bytes) {
    // Capacity does not shrink: after 3600 bytes, an upload of 1800 rewrites the front and leaves
    // stale bytes behind it, which the mesh's index count keeps from being drawn. Zero bytes touch
    // nothing.
    if (bytes > capacity) {
        glBufferData(target, static_cast<GLsizeiptr>(bytes), data, GL_DYNAMIC_DRAW);
        capacity = bytes;
    } else if (bytes > 0) {
        glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
    }
}

} // namespace

void uploadMesh(GpuMesh& mesh, const MeshData& data, std::vector<float>& staging) {
    if (!data.isConsistent())
        throw std::invalid_argument("mesh attribute arrays differ in length or an index is out of range");
    const std::size_t n = data.positions.size();
    // 100 vertices take 900 floats, or 3600 bytes. Shrinking a vector keeps its memory, so a
    // shared staging buffer settles at the largest mesh.
    staging.resize(n * wordsPerVertex);
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec3 p = data.positions[i];
        // Missing attributes get neutral values (normal up, uv zero, colour white), so every mesh
        // has the same vertex layout.
        const glm::vec3 nrm = data.normals.empty() ? glm::vec3(0, 1, 0) : data.normals[i];
        const glm::vec2 uv = data.uvs.empty() ? glm::vec2(0) : data.uvs[i];
        const glm::vec4 c = data.colours.empty() ? glm::vec4(1) : data.colours[i];
        const std::uint32_t words[wordsPerVertex] = {std::bit_cast<std::uint32_t>(p.x),
                                                     std::bit_cast<std::uint32_t>(p.y),
                                                     std::bit_cast<std::uint32_t>(p.z),
                                                     packShorts(nrm.x, nrm.y),
                                                     packShorts(nrm.z, 0.0f),
                                                     std::bit_cast<std::uint32_t>(uv.x),
                                                     std::bit_cast<std::uint32_t>(uv.y),
                                                     glm::packHalf2x16({c.r, c.g}),
                                                     glm::packHalf2x16({c.b, c.a})};
        // Copied as bytes: a packed word may read as a float NaN, and must arrive unchanged.
        std::memcpy(&staging[i * wordsPerVertex], words, sizeof words);
    }
    if (mesh.vertexArray == 0) {
        glGenVertexArrays(1, &mesh.vertexArray);
        glGenBuffers(1, &mesh.vertexBuffer);
        glGenBuffers(1, &mesh.indexBuffer);
        // The vertex array must be bound before the index buffer, because it remembers that
        // binding along with the attribute pointers.
        glBindVertexArray(mesh.vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
        attribute(shaderSources::positionLocation, 3, GL_FLOAT, false, 0);
        // Normalised, so the shader sees the shorts as -1..1 again. Three shorts cover word 3 and
        // the low half of word 4; the high half is padding.
        attribute(shaderSources::normalLocation, 3, GL_SHORT, true, 3);
        attribute(shaderSources::uvLocation, 2, GL_FLOAT, false, 5);
        attribute(shaderSources::colourLocation, 4, GL_HALF_FLOAT, false, 7);
    } else {
        glBindVertexArray(mesh.vertexArray);
        // The vertex array does not remember the GL_ARRAY_BUFFER binding, so a refill has to bind
        // it again; the index buffer comes back with the vertex array.
        glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
    }
    fill(GL_ARRAY_BUFFER, mesh.vertexBytes, staging.data(), staging.size() * sizeof(float));
    fill(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBytes, data.indices.data(),
         data.indices.size() * sizeof(std::uint32_t));
    // Unbound so that a later index buffer binding elsewhere does not replace the one stored in
    // this mesh.
    glBindVertexArray(0);
    mesh.indexCount = static_cast<int>(data.indices.size());
    mesh.bounds = data.bounds;
}

// GL ignores zero names, so releasing an empty mesh does nothing.
void releaseMesh(GpuMesh& mesh) {
    glDeleteBuffers(1, &mesh.vertexBuffer);
    glDeleteBuffers(1, &mesh.indexBuffer);
    glDeleteVertexArrays(1, &mesh.vertexArray);
    mesh = GpuMesh{};
}

void uploadTexture(GpuTexture& texture, glm::ivec2 size, std::span<const std::uint8_t> pixels) {
    const TextureOptions& o = texture.options;
    // Both sides are tested before multiplying, since two negative sizes would give a positive
    // product. Zero is then rejected below.
    const std::size_t count =
        size.x > 0 && size.y > 0 ? static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) : 0;
    // For 2x2, an alpha-only texture accepts 4 bytes of coverage or 16 bytes of RGBA; other
    // textures accept only the 16.
    const bool coverage = o.alphaOnly && pixels.size() == count;
    if (count == 0 || (pixels.size() != count * 4 && !coverage))
        throw std::invalid_argument("texture pixels do not match its size " + std::to_string(size.x) + "x" +
                                    std::to_string(size.y));
    // Declared outside the branch because the upload below still reads from it.
    std::vector<std::uint8_t> alpha;
    if (o.alphaOnly && !coverage) {
        alpha.resize(count);
        for (std::size_t i = 0; i < count; ++i) alpha[i] = pixels[i * 4 + 3];
    }
    const void* data = coverage || !o.alphaOnly ? static_cast<const void*>(pixels.data()) : alpha.data();
    const GLenum format = o.alphaOnly ? GL_RED : GL_RGBA;
    if (texture.texture == 0) glGenTextures(1, &texture.texture);
    glBindTexture(GL_TEXTURE_2D, texture.texture);
    // GL's default pads rows to 4 bytes; a one-byte-per-pixel image 3 wide would then be read
    // skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // An equal size reuses the storage. A new texture has size 0x0, so its first upload allocates.
    // The internal format is chosen only then, so alphaOnly must not change between uploads of one
    // size.
    if (size == texture.size)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, size.x, size.y, format, GL_UNSIGNED_BYTE, data);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, o.alphaOnly ? GL_R8 : GL_RGBA8, size.x, size.y, 0, format,
                     GL_UNSIGNED_BYTE, data);
    texture.size = size;
    if (o.alphaOnly) {
        // The single channel sits in red; sampling returns white with red as alpha.
        const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    }
    const GLint wrap = o.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, o.smooth ? GL_LINEAR : GL_NEAREST);
    // Without mipmaps only level 0 exists, and a mipmap filter would leave the texture incomplete.
    const GLint minFilter = o.mipmaps ? (o.smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST)
                                      : (o.smooth ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    // The smaller levels are derived from level 0, so they are rebuilt after each upload.
    if (o.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// The options go back to their defaults too, so set them again before reusing the struct.
void releaseTexture(GpuTexture& texture) {
    glDeleteTextures(1, &texture.texture);
    texture = GpuTexture{};
}

void resizeTarget(GpuTarget& target, glm::ivec2 size) {
    if (size.x <= 0 || size.y <= 0)
        throw RenderError("render target size must be positive, not " + std::to_string(size.x) + "x" +
                          std::to_string(size.y));
    if (target.framebuffer == 0) {
        glGenFramebuffers(1, &target.framebuffer);
        glGenTextures(1, &target.colour);
        glGenTextures(1, &target.depth);
    }
    glBindTexture(GL_TEXTURE_2D, target.colour);
    // Null data allocates storage with undefined content, so clear the target or draw over it
    // before reading.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    // A texture rather than a render buffer, so passes over the view can read the depth directly;
    // one float with no stencil (nothing draws with one) is what a software renderer reads fastest.
    glBindTexture(GL_TEXTURE_2D, target.depth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT32F, size.x, size.y, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // With comparison off, an ordinary sampler reads the stored depth itself.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_NONE);
    glBindTexture(GL_TEXTURE_2D, 0);
    // Remembers the caller's draw framebuffer. It is bound again before the status is judged, so
    // the throw does not leave this target bound.
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.colour, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, target.depth, 0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (status != GL_FRAMEBUFFER_COMPLETE)
        throw RenderError("render target " + std::to_string(size.x) + "x" + std::to_string(size.y) +
                          " is incomplete (status " + std::to_string(status) + ")");
    // Recorded only once the framebuffer has proved complete.
    target.size = size;
}

void releaseTarget(GpuTarget& target) {
    glDeleteFramebuffers(1, &target.framebuffer);
    glDeleteTextures(1, &target.colour);
    glDeleteTextures(1, &target.depth);
    target = GpuTarget{};
}

} // namespace engine
