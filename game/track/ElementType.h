#pragma once
#include "engine/core/Fields.h"

#include <array>

namespace lanechase {

// What a selectable element is, as the element generator places it (there is no value 2).
enum class ElementType : int {
    SingleLaneObstacle = 0,
    MultiLaneObstacle = 1,
    Currency = 3,
    Powerup = 4,
    Null = 5
};

} // namespace lanechase

template <> struct engine::EnumNames<lanechase::ElementType> {
    static constexpr std::array<engine::EnumEntry, 5> entries{
        {{"SingleLaneObstacle", 0}, {"MultiLaneObstacle", 1}, {"Currency", 3}, {"Powerup", 4}, {"Null", 5}}};
};
