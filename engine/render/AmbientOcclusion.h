#pragma once
#include "engine/core/Component.h"

namespace engine {

class QualitySettings;

// A screen-space ambient-occlusion effect on a camera's object: creases and corners the camera sees
// are darkened by how much of the depth around each pixel lies in front of it. Works while the
// component is enabled and the quality level is at least `minimumQualityLevel`; the lower levels
// skip it, it costs too much there.
class AmbientOcclusion : public Component {
    ENGINE_COMPONENT(AmbientOcclusion)
public:
    float intensity = 0.6f;      // how dark a fully hidden pixel gets, 0-1
    float radius = 1.5f;         // world units around a pixel that are sampled
    int minimumQualityLevel = 2; // below this level the effect is off

    void reflect(Fields& f) override;

    // Whether the effect draws under these quality settings.
    bool appliesAt(const QualitySettings& quality) const;
};

} // namespace engine
