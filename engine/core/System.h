#pragma once
#include "engine/core/Component.h"

namespace engine {

// An engine service that takes part in the loop (physics, rendering, audio). The engine calls the
// hooks at the points ORDER.md lists.
class System {
public:
    virtual ~System() = default;
    virtual void frameBegin() {}
    virtual void afterFixedUpdate() {} // colliders synced, contacts found and delivered
    virtual void render() {}
    virtual void gui(GuiPass) {}
    virtual void frameEnd() {}
};

} // namespace engine
