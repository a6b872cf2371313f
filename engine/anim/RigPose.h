#pragma once
#include "engine/anim/AnimationClip.h"

#include <cstddef>
#include <glm/gtc/quaternion.hpp>
#include <span>
#include <string>
#include <vector>

namespace engine {

class Transform;

// The parts of one rig that a set of clips drives, and the blend of their samples into one pose.
// Parts are looked up once, when bound; they are expected to live as long as the rig.
class RigPose {
public:
    RigPose() = default;
    // A copy belongs to another rig (instantiate): it starts unbound.
    RigPose(const RigPose&) {}
    RigPose& operator=(const RigPose&) = delete;

    // Looks up the part of every curve below `root`. A curve whose part does not exist is skipped
    // and its path is added to `missing`. The clips must stay where they are while bound.
    void bind(Transform& root, std::span<const AnimationClip* const> clips,
              std::vector<std::string>& missing);
    void clear();
    bool bound() const { return bound_; }
    std::size_t clipCount() const { return clips_.size(); }

    // One blended pose: begin, add every sounding clip with its weight, apply. Where several clips
    // drive the same property their weights are normalised; what no clip drives is left alone.
    void begin();
    void add(std::size_t clip, float clipTime, float weight);
    void apply();

private:
    struct Channel {
        Transform* part = nullptr;
        CurveProperty property = CurveProperty::LocalPosition;
        glm::vec3 sum{0};
        glm::quat rotation{0, 0, 0, 0}; // weighted sum, sign-aligned, for Euler curves
        float weight = 0;
    };

    std::vector<const AnimationClip*> clips_;
    std::vector<std::size_t> firstCurve_; // per clip: index of its first curve in curveChannel_
    std::vector<int> curveChannel_;       // per curve of every clip: its channel, -1 when skipped
    std::vector<Channel> channels_;
    bool bound_ = false;
};

} // namespace engine
