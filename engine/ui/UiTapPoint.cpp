/*
 * Finds a widget's tap position by climbing to the nearest UiRoot above it.
 */
#include "engine/ui/UiTapPoint.h"
#include "engine/ui/UiRoot.h"

namespace engine {

std::optional<glm::vec2> widgetTapPoint(const GameObject& object) {
    auto* widget = object.getComponent<UiWidget>();
    if (!widget || !object.activeInHierarchy()) return std::nullopt;
    for (const GameObject* o = object.parent(); o; o = o->parent())
        if (auto* root = o->getComponent<UiRoot>()) {
            // screenRect() reads values saved by the last layout, so lay out first.
            root->layout();
            return widget->screenRect().centre();
        }
    return std::nullopt;
}

} // namespace engine
