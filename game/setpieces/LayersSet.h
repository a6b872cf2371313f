/*
 * Names the camera zones and gives the engine a table of their names and numbers. The numbers also
 * serve as indices into the zone table of CsLayersSet, so a new or moved zone has to be changed in
 * all three places.
 */
#pragma once
#include "engine/core/Fields.h"

#include <array>
#include <cstdint>

namespace lanechase {

// The architectural zones of the castle stretch; the main camera draws a set of layers per zone.
enum class LayersSet : std::int32_t {
    OUTSIDE_CUSTLE = 0,
    INSIDE_CUSTLE_FIRST_PART = 1,
    INSIDE_CUSTLE_SECOND_PART = 2,
    CUSTLE_ROOF = 3,
    APARTMENTS = 4,
    AFTER_BRIGE = 5,
    TOWERS = 6,
};

} // namespace lanechase

// Each number must equal its enumerator's value, and the array size must match the number of
// zones.
template <> struct engine::EnumNames<lanechase::LayersSet> {
    static constexpr std::array<engine::EnumEntry, 7> entries{{{"OUTSIDE_CUSTLE", 0},
                                                               {"INSIDE_CUSTLE_FIRST_PART", 1},
                                                               {"INSIDE_CUSTLE_SECOND_PART", 2},
                                                               {"CUSTLE_ROOF", 3},
                                                               {"APARTMENTS", 4},
                                                               {"AFTER_BRIGE", 5},
                                                               {"TOWERS", 6}}};
};
