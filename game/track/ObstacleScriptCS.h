#pragma once
#include "engine/core/Component.h"
#include "game/track/ElementType.h"

namespace lanechase {

// The authored record on every obstacle template: what kind of obstacle it is and how often the
// element generator picks it.
class ObstacleScriptCS : public engine::Component {
    ENGINE_COMPONENT(ObstacleScriptCS)
public:
    ElementType obstacleAreaType = ElementType::SingleLaneObstacle;
    int frequency = 0; // selection weight; also sizes the obstacle's pool

    void reflect(engine::Fields& f) override;
};

} // namespace lanechase
