#pragma once
#include "engine/core/Component.h"

namespace engine {

class TweenSystem;

// Sits on every object the tween system has moved, so that the object's tweens end when it is
// freed: the system never holds a pointer to an object that is gone. Not for scene files.
class TweenGuard : public Component {
    ENGINE_COMPONENT(TweenGuard)
public:
    TweenGuard(TweenSystem& system, GameObject& target);
    // The copy on an instantiated object guards nothing until the system tweens that object.
    TweenGuard(const TweenGuard& o) : Component(o) {}
    ~TweenGuard() override;

private:
    friend class TweenSystem;
    TweenSystem* system_ = nullptr;
    GameObject* target_ = nullptr;
};

} // namespace engine
