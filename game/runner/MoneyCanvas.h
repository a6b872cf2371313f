#pragma once
#include "engine/core/Component.h"

namespace lanechase {

// The not-enough-coins panel: its OK control hides it.
class MoneyCanvas : public engine::Component {
    ENGINE_COMPONENT(MoneyCanvas)
public:
    void awake() override;
    void Okay();
};

} // namespace lanechase
