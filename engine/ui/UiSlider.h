#pragma once
#include "engine/core/Component.h"

namespace engine {

class GameObject;

// A bar filled from the left to `value` (0 to 1) of its widget's width: `fill` is a child widget the
// root lays out as that part of the bar, spanning its height plus the fill's own size.y.
class UiSlider : public Component {
    ENGINE_COMPONENT(UiSlider)
public:
    float value = 1;
    GameObject* fill = nullptr;

    void reflect(Fields& f) override;
    // Sets the fill widget for a bar of this width, before the root lays the fill out.
    void shapeFill(float barWidth) const;
};

} // namespace engine
