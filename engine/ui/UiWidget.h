#pragma once
#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace engine {

// A rectangle in the UI, in UI units from the centre of the screen (the root sets how many pixels a
// unit is). Placed in its parent widget's rectangle (the whole screen when it has none): `anchor` is
// the point of the parent rectangle, as fractions from its bottom left, that the widget's `pivot`
// sits on, moved by `position`. On an axis where `stretch` is 1 the widget spans the parent and
// `size` is added to the parent's size on that axis (-20 leaves 10 units each side).
class UiWidget : public Component {
    ENGINE_COMPONENT(UiWidget)
public:
    glm::vec2 anchor{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 position{0};
    glm::vec2 size{100};
    glm::vec2 stretch{0};

    struct Rect {
        glm::vec2 min{0}, max{0};
        glm::vec2 centre() const { return (min + max) * 0.5f; }
        glm::vec2 extent() const { return max - min; }
        bool contains(glm::vec2 p) const {
            return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
        }
    };

    void reflect(Fields& f) override;

    // Where this widget lies inside `parent`.
    Rect place(const Rect& parent) const;
    // As laid out at the last layout of its root: UI units, and pixels from the screen's bottom left.
    const Rect& rect() const { return rect_; }
    Rect screenRect() const;

private:
    friend class UiRoot;
    Rect rect_;
    glm::vec2 screenCentre_{0}; // pixels of the UI's origin
    float pixelsPerUnit_ = 1;
};

} // namespace engine
