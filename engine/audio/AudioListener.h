#pragma once
#include "engine/core/Component.h"

namespace engine {

class AudioSystem;

// The ears of the scene, usually on the main camera: spatial sources are heard from its object's
// world position and orientation (forward +z, up +y), taken at the end of every frame. When several
// are enabled, the one enabled last is heard; with none the ears stay where they were last.
class AudioListener : public Component {
    ENGINE_COMPONENT(AudioListener)
public:
    AudioListener() = default;
    // Copies the settings; the copy listens once it is enabled in a scene.
    AudioListener(const AudioListener& o) : Component(o) {}
    ~AudioListener() override;

    void onEnable() override;
    void onDisable() override;

private:
    AudioSystem* system_ = nullptr; // while it is one of the system's listeners
};

} // namespace engine
