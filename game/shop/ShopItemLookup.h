#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

#include <string_view>

namespace lanechase {

// The component on the scene object at a path, or null.
template <class T> T* shopComponentAt(engine::Scene& scene, std::string_view path) {
    engine::GameObject* object = scene.find(path);
    return object ? object->getComponent<T>() : nullptr;
}

// The component on a child of an item, or null.
template <class T> T* shopComponentBelow(const engine::GameObject& item, std::string_view path) {
    engine::GameObject* object = item.findChild(path);
    return object ? object->getComponent<T>() : nullptr;
}

} // namespace lanechase
