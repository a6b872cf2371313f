#pragma once
#include "engine/core/Component.h"

namespace lanechase {

// A prop that spins about its own up axis at 100 degrees a second.
class rotateTiles : public engine::Component {
    ENGINE_COMPONENT(rotateTiles)
public:
    void update() override;
};

} // namespace lanechase
