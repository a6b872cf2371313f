/*
 * Turns a few dimensions into a new mesh, keeping nothing between calls. Each builder reserves its
 * buffers from a vertex and index count worked out beforehand, so a change to the faces it emits
 * should change that count too. Faces of the box, quad, sphere and cylinder side go through the
 * flat-face helpers, which settle normal and winding from an outward direction. Cylinder caps and
 * the plane share vertices within one flat surface, so they add vertices and wind their triangles
 * themselves.
 */
#include "engine/render/MeshBuilder.h"
#include <algorithm>
#include <glm/gtc/constants.hpp>

namespace engine::meshes {

namespace {

// Adds one face around `centre`: `right` and `up` are half extents as seen by someone facing it.
void addFace(MeshData& mesh, const glm::vec3& centre, const glm::vec3& right, const glm::vec3& up,
             const glm::vec3& outward) {
    // Corners run bottom left, top left, top right, bottom right, which is clockwise for the
    // viewer; the uvs follow the same order.
    mesh.addFlatQuad({centre - right - up, centre - right + up, centre + right + up, centre + right - up},
                     {glm::vec2(0, 0), glm::vec2(0, 1), glm::vec2(1, 1), glm::vec2(1, 0)}, outward);
}

// Sizes the buffers once for a mesh of known size: a mesh built while the road is laid grows no
// vector step by step.
void reserve(MeshData& mesh, std::size_t vertices, std::size_t indices) {
    mesh.positions.reserve(vertices);
    mesh.normals.reserve(vertices);
    mesh.uvs.reserve(vertices);
    mesh.colours.reserve(vertices);
    mesh.indices.reserve(indices);
}

} // namespace

MeshData box(const glm::vec3& size) {
    MeshData mesh;
    reserve(mesh, 24, 36);
    // Half extents, because the box is centred: a size of 2 puts opposite faces at -1 and +1.
    const glm::vec3 h = size * 0.5f;
    const glm::vec3 x(h.x, 0, 0), y(0, h.y, 0), z(0, 0, h.z);
    // In each call `right` is chosen for a viewer outside that face, so up x right equals the
    // outward direction. A wrong sign would mirror the face's uvs, although the winding would
    // still be corrected.
    addFace(mesh, -z, x, y, {0, 0, -1});
    addFace(mesh, z, -x, y, {0, 0, 1});
    addFace(mesh, x, z, y, {1, 0, 0});
    addFace(mesh, -x, -z, y, {-1, 0, 0});
    addFace(mesh, y, x, z, {0, 1, 0});
    addFace(mesh, -y, x, -z, {0, -1, 0});
    return mesh;
}

MeshData cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    MeshData mesh;
    const auto n = static_cast<std::size_t>(segments);
    // The side takes 4 vertices and 6 indices per segment; each cap takes a centre, n rim vertices
    // and n triangles. With 8 segments that is 50 vertices and 96 indices.
    reserve(mesh, 4 * n + 2 * (n + 1), 6 * n + 6 * n);
    const float top = height * 0.5f;
    // The modulo makes ring(segments) the very same point as ring(0), so rounding cannot leave a
    // gap where the side closes.
    const auto ring = [&](int i) {
        const float a =
            glm::two_pi<float>() * static_cast<float>(i % segments) / static_cast<float>(segments);
        return glm::vec2(std::cos(a), std::sin(a));
    };
    for (int i = 0; i < segments; ++i) {
        const glm::vec2 a = ring(i), b = ring(i + 1);
        // The sum of the two rim directions points through the middle of the face. With at least 3
        // segments they are at most 120 degrees apart, so it cannot cancel to zero.
        const glm::vec3 outward(a.x + b.x, 0, a.y + b.y);
        const float u0 = static_cast<float>(i) / static_cast<float>(segments);
        // Not wrapped like the ring, so the last face ends at u = 1 instead of running back to 0.
        const float u1 = static_cast<float>(i + 1) / static_cast<float>(segments);
        mesh.addFlatQuad(
            {glm::vec3(a.x * radius, -top, a.y * radius), glm::vec3(a.x * radius, top, a.y * radius),
             glm::vec3(b.x * radius, top, b.y * radius), glm::vec3(b.x * radius, -top, b.y * radius)},
            {glm::vec2(u0, 0), glm::vec2(u0, 1), glm::vec2(u1, 1), glm::vec2(u1, 0)}, outward);
    }
    // The caps get rim vertices of their own, since the side's vertices carry sideways normals and
    // sharing them would spoil the sharp edge.
    for (const float side : {1.0f, -1.0f}) {
        const glm::vec3 normal(0, side, 0);
        const std::uint32_t centre = mesh.addVertex(glm::vec3(0, side * top, 0), normal, glm::vec2(0.5f));
        for (int i = 0; i < segments; ++i) {
            const glm::vec2 p = ring(i);
            // Maps the unit circle into the uv square: p = (1, 0) becomes (1, 0.5).
            mesh.addVertex(glm::vec3(p.x * radius, side * top, p.y * radius), normal, p * 0.5f + 0.5f);
        }
        for (int i = 0; i < segments; ++i) {
            // Rim vertex i was added right after the centre, hence the offset of 1; the modulo
            // joins the last triangle to the first rim vertex.
            const auto a = centre + 1 + static_cast<std::uint32_t>(i);
            const auto b = centre + 1 + static_cast<std::uint32_t>((i + 1) % segments);
            // The ring runs from +x towards +z: clockwise seen from above, anticlockwise from below.
            if (side > 0)
                mesh.addTriangle(centre, b, a);
            else
                mesh.addTriangle(centre, a, b);
        }
    }
    return mesh;
}

MeshData sphere(float radius, int rings, int segments) {
    rings = std::max(rings, 2);
    segments = std::max(segments, 3);
    MeshData mesh;
    const auto bands = static_cast<std::size_t>(rings), slices = static_cast<std::size_t>(segments);
    // Each slice has a triangle at either pole and a quad in each band between. 4 rings and 8
    // segments give 112 vertices and 144 indices. The minimum of 2 rings keeps the unsigned `bands
    // - 2` from wrapping.
    reserve(mesh, slices * (6 + 4 * (bands - 2)), slices * (6 + 6 * (bands - 2)));
    // Ring 0 is the top pole and ring `rings` the bottom one.
    const auto point = [&](int ringIndex, int segment) {
        const float polar = glm::pi<float>() * static_cast<float>(ringIndex) / static_cast<float>(rings);
        const float azimuth =
            glm::two_pi<float>() * static_cast<float>(segment % segments) / static_cast<float>(segments);
        return radius * glm::vec3(std::sin(polar) * std::cos(azimuth), std::cos(polar),
                                  std::sin(polar) * std::sin(azimuth));
    };
    const auto uv = [&](int ringIndex, int segment) {
        return glm::vec2(static_cast<float>(segment) / static_cast<float>(segments),
                         1.0f - static_cast<float>(ringIndex) / static_cast<float>(rings));
    };
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            const glm::vec3 a = point(r, s), b = point(r, s + 1), c = point(r + 1, s + 1),
                            d = point(r + 1, s);
            // At the top pole a and b meet in one point, and at the bottom c and d do, so one
            // triangle covers the cell. The sphere is centred on the origin, so the sum of a
            // face's corners points outward.
            if (r == 0) {
                mesh.addFlatTriangle({a, c, d}, {uv(r, s), uv(r + 1, s + 1), uv(r + 1, s)}, a + c + d);
            } else if (r == rings - 1) {
                mesh.addFlatTriangle({a, b, d}, {uv(r, s), uv(r, s + 1), uv(r + 1, s)}, a + b + d);
            } else {
                mesh.addFlatQuad({a, b, c, d}, {uv(r, s), uv(r, s + 1), uv(r + 1, s + 1), uv(r + 1, s)},
                                 a + b + c + d);
            }
        }
    }
    return mesh;
}

MeshData plane(float width, float depth, int subdivisions) {
    subdivisions = std::max(subdivisions, 1);
    MeshData mesh;
    const auto n = static_cast<std::uint32_t>(subdivisions);
    // Cells share their grid vertices because all normals are equal: 2 subdivisions give 9
    // vertices and 24 indices.
    reserve(mesh, (n + 1) * (n + 1), 6 * n * n);
    for (std::uint32_t iz = 0; iz <= n; ++iz) {
        for (std::uint32_t ix = 0; ix <= n; ++ix) {
            const glm::vec2 t(static_cast<float>(ix) / static_cast<float>(n),
                              static_cast<float>(iz) / static_cast<float>(n));
            // t doubles as uv and position; subtracting 0.5 centres the plane, so a width of 10
            // spans -5 to +5.
            mesh.addVertex(glm::vec3((t.x - 0.5f) * width, 0, (t.y - 0.5f) * depth), glm::vec3(0, 1, 0), t);
        }
    }
    for (std::uint32_t iz = 0; iz < n; ++iz) {
        for (std::uint32_t ix = 0; ix < n; ++ix) {
            // Vertices were added row by row along x, so one step in z is n + 1 indices. For n = 2
            // the cell (1, 1) has a = 4, b = 7, c = 8, d = 5.
            const std::uint32_t a = iz * (n + 1) + ix; // (x0, z0)
            const std::uint32_t b = a + n + 1;         // (x0, z1)
            const std::uint32_t c = b + 1;             // (x1, z1)
            const std::uint32_t d = a + 1;             // (x1, z0)
            mesh.addTriangle(a, b, c);
            mesh.addTriangle(a, c, d);
        }
    }
    return mesh;
}

MeshData quad(float width, float height) {
    MeshData mesh;
    reserve(mesh, 4, 6);
    addFace(mesh, glm::vec3(0), glm::vec3(width * 0.5f, 0, 0), glm::vec3(0, height * 0.5f, 0), {0, 0, -1});
    return mesh;
}

} // namespace engine::meshes
