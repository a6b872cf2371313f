#pragma once
#include "engine/core/Fields.h"

#include <string>

namespace engine {

class GameObject;

// "Call this method on that object" as a scene authors it for a button: the method is one a
// component of the target defined by name (Component::defineMethod).
struct UiCall {
    GameObject* target = nullptr;
    std::string method;

    void reflect(Fields& f);
    // Logs through `from` when nothing answered: a miswired button is an authoring fault.
    void fire(const class Component& from) const;
};

} // namespace engine
