#pragma once
#include "engine/core/Fields.h"
#include "engine/render/MeshData.h"
#include "engine/render/RoadDressing.h"

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine {

enum class MeshKind { Box, Cylinder, Sphere, Plane, Quad, Road };
template <> struct EnumNames<MeshKind> {
    static constexpr std::array<EnumEntry, 6> entries{
        {{"Box", 0}, {"Cylinder", 1}, {"Sphere", 2}, {"Plane", 3}, {"Quad", 4}, {"Road", 5}}};
};

// A procedural low-poly mesh, described by parameters a scene or template file sets. Each kind reads
// only the fields named beside it; the mesh is centred on the object's origin (a road lies along its
// points).
struct MeshShape {
    MeshKind kind = MeshKind::Box;
    glm::vec3 size{1};             // Box: the edges; Plane: x width by z depth; Quad: x width by y height
    float radius = 0.5f;           // Cylinder, Sphere
    float height = 1;              // Cylinder, along y
    int segments = 12;             // Cylinder and Sphere slices around y
    int rings = 6;                 // Sphere bands from pole to pole
    int subdivisions = 1;          // Plane cells along each side
    std::vector<glm::vec3> points; // Road: the centre line in local space
    float halfWidth = 4.5f;        // Road: surface to each side of the line
    float thickness = 0;           // Road: sides and underside that far below the surface (0: none)
    RoadDressing dressing;         // Road: colours, painted lines, posts and rails

    void reflect(Fields& f);
    MeshData build() const;
    // The same text for every shape that builds the same mesh (meshes are shared by it).
    std::string key() const;
};

} // namespace engine
