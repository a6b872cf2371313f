/*
 * Computes a widget's rectangle from its parent's, one axis at a time, and converts the stored
 * result to pixels.
 */
#include "engine/ui/UiWidget.h"

namespace engine {

void UiWidget::reflect(Fields& f) {
    f("anchor", anchor);
    f("pivot", pivot);
    f("position", position);
    f("size", size);
    f("stretch", stretch);
}

UiWidget::Rect UiWidget::place(const Rect& parent) const {
    const glm::vec2 p = parent.extent();
    Rect r;
    for (int axis = 0; axis < 2; ++axis) {
        if (stretch[axis] >= 0.5f) {
            // Anchor and pivot play no part here: a 540-wide parent and size -20 give a span of
            // 520.
            const float span = p[axis] + size[axis];
            const float centre = (parent.min[axis] + parent.max[axis]) * 0.5f + position[axis];
            r.min[axis] = centre - span * 0.5f;
            r.max[axis] = centre + span * 0.5f;
        } else {
            // In a parent from -270 to 270, anchor 0, position 10, pivot 0 and size 100 give -260
            // to -160.
            const float at = parent.min[axis] + p[axis] * anchor[axis] + position[axis];
            r.min[axis] = at - size[axis] * pivot[axis];
            r.max[axis] = r.min[axis] + size[axis];
        }
    }
    return r;
}

UiWidget::Rect UiWidget::screenRect() const {
    return {screenCentre_ + rect_.min * pixelsPerUnit_, screenCentre_ + rect_.max * pixelsPerUnit_};
}

} // namespace engine
