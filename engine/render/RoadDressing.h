#pragma once
#include "engine/core/Fields.h"

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine {

// A painted line along a road, `offset` across it from the centre line (right positive).
struct RoadLine {
    float offset = 0;
    float width = 0.8f;
    float dash = 0; // painted length along the road; 0: unbroken
    float gap = 0;  // bare length between dashes

    void reflect(Fields& f);
};

// What a road carries besides its bare surface: colours, painted lines, and posts along both
// sides with a rail over them, all in the road's one mesh so a patch of road stays one draw.
// Lengths along the road follow the centre line, in world units.
struct RoadDressing {
    glm::vec4 surfaceColour{1}; // the surface and its sides (the material colour multiplies it)
    glm::vec4 lineColour{1};
    std::vector<RoadLine> lines;
    float postSpacing = 0; // between posts along the road; 0: no posts
    float postOffset = 0;  // across the road from the centre line, on both sides
    glm::vec3 postSize{0.6f, 4, 0.6f};
    glm::vec4 postColour{1};
    float railDepth = 0; // height of the rail hung under the post tops; 0: no rail
    glm::vec4 railColour{1};

    void reflect(Fields& f);
    // Appends a text that differs for every dressing that builds differently.
    void appendKey(std::string& out) const;
};

} // namespace engine
