#pragma once
#include "engine/core/Fields.h"

#include <array>

namespace lanechase {

// The castle's scenery layers. The game's project keeps its own layers below 16, so layer N of
// the castle is project layer 16 + N ("Castle Exterior" 16 ... "Castle Terrain Low" 23); the zone
// masks of CsLayersSet are built from those bits.
enum class CastleLayers {
    EXTERIOR = 0,
    CASTLE = 1,
    INTERIOR = 2,
    INTERIOR1 = 3,
    INTERIOR2 = 4,
    INTERIOR3 = 5,
    INTERIOR4 = 6,
    TERRAIN_LOW = 7,
};

} // namespace lanechase

template <> struct engine::EnumNames<lanechase::CastleLayers> {
    static constexpr std::array<engine::EnumEntry, 8> entries{{{"EXTERIOR", 0},
                                                               {"CASTLE", 1},
                                                               {"INTERIOR", 2},
                                                               {"INTERIOR1", 3},
                                                               {"INTERIOR2", 4},
                                                               {"INTERIOR3", 5},
                                                               {"INTERIOR4", 6},
                                                               {"TERRAIN_LOW", 7}}};
};
