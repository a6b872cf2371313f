#pragma once
#include "engine/core/Component.h"

namespace engine {
class AudioSource;
class Collider;
class GameObject;
} // namespace engine

namespace lanechase {

// The run-up's door: opens with its sound when the object tagged "Launcher" enters the trigger
// volume.
class startSceneDoor : public engine::Component {
    ENGINE_COMPONENT(startSceneDoor)
public:
    engine::GameObject* doorAnim = nullptr;       // the door, carrying an Animator with a "Dooor" state
    engine::AudioSource* dooropenSound = nullptr; // the door's sound

    void reflect(engine::Fields& f) override;
    void onTriggerEnter(engine::Collider& other) override;
};

} // namespace lanechase
