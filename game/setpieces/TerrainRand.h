#pragma once
#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace lanechase {

// Scattering settings for a terrain prop. It has no behaviour in play; nothing reads them.
class TerrainRand : public engine::Component {
    ENGINE_COMPONENT(TerrainRand)
public:
    engine::GameObject* objectTemplate = nullptr; // the template to scatter
    int count = 1000;                             // number of copies
    float randomRotationX = 0;                    // rotation ranges per axis, degrees
    float randomRotationY = 0;
    float randomRotationZ = 0;

    void reflect(engine::Fields& f) override;
};

} // namespace lanechase
