#pragma once
#include "engine/core/Fields.h"

#include <string>

namespace lanechase {

// How far the main camera draws one render layer.
struct LayersDistance {
    std::string name;   // a label for whoever authors the scene
    int layer = 0;      // render layer number, 0-31
    float distance = 0; // world units; 0 leaves the layer to the far clip

    void reflect(engine::Fields& f) {
        f("name", name);
        f("layer", layer);
        f("distance", distance);
    }
};

} // namespace lanechase
