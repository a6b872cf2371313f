#pragma once
#include "engine/render/MeshData.h"

#include <glm/glm.hpp>

namespace engine {

// A rectangle facing -z, centred on the origin, with rounded corners and an optional border: the
// corners keep their radius whatever the size, as a sliced background does.
struct RoundedRectStyle {
    glm::vec2 size{100};
    float cornerRadius = 0;
    float borderWidth = 0;
    glm::vec4 fill{1};
    glm::vec4 border{1};
    int cornerSegments = 6;
};

// Rebuilds `mesh` in place, reusing its storage.
void buildRoundedRect(MeshData& mesh, const RoundedRectStyle& style);

} // namespace engine
