#pragma once
#include "engine/core/Component.h"

#include <vector>

namespace engine {
class Animator;
class AudioSource;
class Collider;
} // namespace engine

namespace lanechase {

// Pillars that fall with a crash when the object named "launcherTrigger" enters the trigger volume.
class pilarFalling : public engine::Component {
    ENGINE_COMPONENT(pilarFalling)
public:
    std::vector<engine::Animator*> pilarAnim;   // one per pillar, each with a "fall" state
    engine::AudioSource* bridgebreak = nullptr; // the crash

    void reflect(engine::Fields& f) override;
    void onTriggerEnter(engine::Collider& other) override;
};

} // namespace lanechase
