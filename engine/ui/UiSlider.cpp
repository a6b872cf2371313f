/*
 * Shapes a slider's fill widget from its value.
 */
#include "engine/ui/UiSlider.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiWidget.h"

#include <algorithm>

namespace engine {

void UiSlider::reflect(Fields& f) {
    f("value", value);
    f("fill", fill);
}

void UiSlider::shapeFill(float barWidth) const {
    auto* w = fill ? fill->getComponent<UiWidget>() : nullptr;
    if (!w) return;
    // Anchoring and pivoting on the left edge keeps that edge still while the width changes.
    w->anchor = {0, 0.5f};
    w->pivot = {0, 0.5f};
    w->position.x = 0;
    w->stretch = {0, 1};
    // For a 200-unit bar, 0.25 gives 50 and 1.5 gives 200.
    w->size.x = barWidth * std::clamp(value, 0.0f, 1.0f);
}

} // namespace engine
