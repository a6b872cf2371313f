/*
 * Grows, merges and checks meshes stored as parallel arrays joined by an index list. The flat-face
 * methods work out a normal and a winding, then feed addVertex and addTriangle, while append
 * copies a whole mesh behind the existing vertices. Both paths extend the bounds as they go,
 * starting afresh when the mesh had no vertices; code that writes positions directly has to call
 * recalculateBounds itself.
 */
#include "engine/render/MeshData.h"

namespace engine {

void MeshData::clear() {
    positions.clear();
    normals.clear();
    uvs.clear();
    colours.clear();
    indices.clear();
    bounds = Bounds{};
}

void MeshData::recalculateBounds() {
    if (positions.empty()) {
        bounds = Bounds{};
        return;
    }
    // Growth starts from the empty box, not from the default one that a mesh without points gets.
    bounds = Bounds::empty();
    for (const glm::vec3& p : positions) bounds.encapsulate(p);
}

void MeshData::setColour(const glm::vec4& colour) {
    // Sized by the positions present now, so call it after the shape is complete; vertices added
    // later bring their own colour.
    colours.assign(positions.size(), colour);
}

void MeshData::append(const MeshData& other, const glm::mat4& transform) {
    // Attribute arrays of both meshes must stay aligned with positions, so fill the gaps first.
    const std::size_t base = positions.size();
    // Only lengthens an array. With 4 positions and no normals, 4 up normals go in first;
    // otherwise the first appended normal would belong to vertex 0 instead of vertex 4.
    const auto fill = [&](auto& array, const auto& value) {
        if (array.size() < base) array.resize(base, value);
    };
    const bool hadVertices = base > 0;
    fill(normals, glm::vec3(0, 1, 0));
    fill(uvs, glm::vec2(0));
    fill(colours, glm::vec4(1));

    // Keeps normals perpendicular to their surface under uneven scale: stretching x by 2 scales a
    // normal's x by 0.5. Their length changes, hence the normalising below.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    for (std::size_t i = 0; i < other.positions.size(); ++i) {
        positions.push_back(glm::vec3(transform * glm::vec4(other.positions[i], 1.0f)));
        const glm::vec3 n = i < other.normals.size() ? other.normals[i] : glm::vec3(0, 1, 0);
        normals.push_back(glm::normalize(normalMatrix * n));
        uvs.push_back(i < other.uvs.size() ? other.uvs[i] : glm::vec2(0));
        colours.push_back(i < other.colours.size() ? other.colours[i] : glm::vec4(1));
    }
    // A mirroring transform turns the winding inside out; swap two corners to keep faces front.
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
    // One or two leftover indices that form no whole triangle are ignored. Adding `base` moves the
    // rest past the old vertices: with 24 already there, index 0 becomes 24.
    for (std::size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        const auto a = static_cast<std::uint32_t>(base + other.indices[i]);
        const auto b = static_cast<std::uint32_t>(base + other.indices[i + 1]);
        const auto c = static_cast<std::uint32_t>(base + other.indices[i + 2]);
        if (mirrored)
            addTriangle(a, c, b);
        else
            addTriangle(a, b, c);
    }
    if (positions.empty()) return;
    // Existing bounds are kept and grown by the new vertices alone, which saves going over the old
    // ones again.
    if (!hadVertices) bounds = Bounds::empty();
    for (std::size_t i = base; i < positions.size(); ++i) bounds.encapsulate(positions[i]);
}

std::uint32_t MeshData::addVertex(const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv,
                                  const glm::vec4& colour) {
    const auto index = static_cast<std::uint32_t>(positions.size());
    // The first vertex discards whatever box was set before it.
    if (index == 0) bounds = Bounds::empty();
    positions.push_back(position);
    normals.push_back(normal);
    uvs.push_back(uv);
    colours.push_back(colour);
    bounds.encapsulate(position);
    return index;
}

// Indices are taken unchecked, so triangles may be added before their vertices; isConsistent finds
// those out of range.
void MeshData::addTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
}

namespace {

// Unit normal of the triangle (a, b, c) as wound, or zero when it has no area.
glm::vec3 faceNormal(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    const glm::vec3 n = glm::cross(b - a, c - a);
    const float length = glm::length(n);
    // Dividing by a zero length would give NaN; the zero vector is a result callers can test for.
    return length > 1e-12f ? n / length : glm::vec3(0);
}

} // namespace

void MeshData::addFlatQuad(const std::array<glm::vec3, 4>& corners, const std::array<glm::vec2, 4>& uv,
                           const glm::vec3& outward) {
    glm::vec3 n = faceNormal(corners[0], corners[1], corners[2]);
    // When the first three corners lie in a line, as when two of them coincide, the other half of
    // the quad supplies the normal.
    if (n == glm::vec3(0)) n = faceNormal(corners[0], corners[2], corners[3]);
    // A negative dot means the corners turn the wrong way for `outward`, so normal and winding are
    // reversed together. A zero normal gives 0 and never flips.
    const bool flip = glm::dot(n, outward) < 0.0f;
    if (flip) n = -n;
    // A face without area still gets a unit normal, provided `outward` has a length.
    if (n == glm::vec3(0)) n = glm::normalize(outward);
    std::array<std::uint32_t, 4> v{};
    for (std::size_t i = 0; i < 4; ++i) v[i] = addVertex(corners[i], n, uv[i]);
    if (flip) {
        // Swapping the last two corners reverses each triangle while both keep the diagonal from
        // v[0] to v[2].
        addTriangle(v[0], v[2], v[1]);
        addTriangle(v[0], v[3], v[2]);
    } else {
        addTriangle(v[0], v[1], v[2]);
        addTriangle(v[0], v[2], v[3]);
    }
}

void MeshData::addFlatTriangle(const std::array<glm::vec3, 3>& corners, const std::array<glm::vec2, 3>& uv,
                               const glm::vec3& outward) {
    glm::vec3 n = faceNormal(corners[0], corners[1], corners[2]);
    const bool flip = glm::dot(n, outward) < 0.0f;
    if (flip) n = -n;
    if (n == glm::vec3(0)) n = glm::normalize(outward);
    const std::uint32_t a = addVertex(corners[0], n, uv[0]);
    const std::uint32_t b = addVertex(corners[1], n, uv[1]);
    const std::uint32_t c = addVertex(corners[2], n, uv[2]);
    if (flip)
        addTriangle(a, c, b);
    else
        addTriangle(a, b, c);
}

bool MeshData::isConsistent() const {
    const std::size_t n = positions.size();
    const auto fits = [n](std::size_t size) { return size == 0 || size == n; };
    if (!fits(normals.size()) || !fits(uvs.size()) || !fits(colours.size())) return false;
    if (indices.size() % 3 != 0) return false;
    // Without positions n is 0, so a single index is enough to fail.
    for (std::uint32_t i : indices)
        if (i >= n) return false;
    return true;
}

} // namespace engine
