#pragma once
#include "engine/core/Component.h"

namespace engine {
class AudioSource;
class Collider;
} // namespace engine

namespace lanechase {

// A hurdle that sounds for as long as the rider's front probe is inside its trigger volume.
class HurdleSound : public engine::Component {
    ENGINE_COMPONENT(HurdleSound)
public:
    engine::AudioSource* hurdleS = nullptr; // the hurdle's sound

    void reflect(engine::Fields& f) override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
};

} // namespace lanechase
