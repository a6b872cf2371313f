/*
 * Turns a shape's parameters into mesh data, and into a text key by which equal meshes can be
 * shared. Both build() and key() switch on the kind and must read the same fields: one that
 * build() uses but key() leaves out would let two different meshes share a key.
 */
#include "engine/render/MeshShape.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/RoadRibbon.h"

#include <charconv>

namespace engine {

namespace {

// Without a precision, to_chars writes the shortest text that reads back as the same float,
// whatever the locale. The trailing comma keeps neighbours apart: 1 and 12 give "1,12,", while 11
// and 2 give "11,2,".
void appendNumber(std::string& out, float v) {
    char buffer[32];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    out.append(buffer, r.ptr);
    out += ',';
}

// Going through float is exact for counts up to 16777216.
void appendNumber(std::string& out, int v) {
    appendNumber(out, static_cast<float>(v));
}

} // namespace

void MeshShape::reflect(Fields& f) {
    f("kind", kind);
    f("size", size);
    f("radius", radius);
    f("height", height);
    f("segments", segments);
    f("rings", rings);
    f("subdivisions", subdivisions);
    f("points", points);
    f("halfWidth", halfWidth);
    f("thickness", thickness);
    f("dressing", dressing);
}

MeshData MeshShape::build() const {
    switch (kind) {
    case MeshKind::Box:
        return meshes::box(size);
    case MeshKind::Cylinder:
        return meshes::cylinder(radius, height, segments);
    case MeshKind::Sphere:
        return meshes::sphere(radius, rings, segments);
    case MeshKind::Plane:
        return meshes::plane(size.x, size.z, subdivisions);
    case MeshKind::Quad:
        return meshes::quad(size.x, size.y);
    case MeshKind::Road:
        return meshes::roadRibbon(points, halfWidth, thickness, dressing);
    }
    // Reached only when kind holds a value outside the enum; the result is an empty mesh.
    return {};
}

// A default cylinder gives "Cylinder:0.5,1,12,". Fields the kind ignores stay out, so two planes
// that differ only in size.y get the same key.
std::string MeshShape::key() const {
    std::string k(enumName(kind));
    k += ':';
    switch (kind) {
    case MeshKind::Box:
        for (int i = 0; i < 3; ++i) appendNumber(k, size[i]);
        break;
    case MeshKind::Cylinder:
        appendNumber(k, radius);
        appendNumber(k, height);
        appendNumber(k, segments);
        break;
    case MeshKind::Sphere:
        appendNumber(k, radius);
        appendNumber(k, rings);
        appendNumber(k, segments);
        break;
    case MeshKind::Plane:
        appendNumber(k, size.x);
        appendNumber(k, size.z);
        appendNumber(k, subdivisions);
        break;
    case MeshKind::Quad:
        appendNumber(k, size.x);
        appendNumber(k, size.y);
        break;
    case MeshKind::Road:
        appendNumber(k, halfWidth);
        appendNumber(k, thickness);
        for (const glm::vec3& p : points)
            for (int i = 0; i < 3; ++i) appendNumber(k, p[i]);
        dressing.appendKey(k);
        break;
    }
    return k;
}

} // namespace engine
