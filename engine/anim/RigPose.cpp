/*
 * Blends samples of several clips into one pose and writes it to the parts of a rig. bind maps
 * every curve to a channel, one per part and property, so that clips driving the same property
 * meet in the same sum. After that each pose is begin, add per clip, then apply, which divides out
 * the total weight.
 */
#include "engine/anim/RigPose.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace engine {

void RigPose::clear() {
    clips_.clear();
    firstCurve_.clear();
    curveChannel_.clear();
    channels_.clear();
    bound_ = false;
}

void RigPose::bind(Transform& root, std::span<const AnimationClip* const> clips,
                   std::vector<std::string>& missing) {
    clear();
    clips_.assign(clips.begin(), clips.end());
    for (const AnimationClip* clip : clips_) {
        // Pushed for a null clip too, so that firstCurve_ keeps the same indices as clips_.
        firstCurve_.push_back(curveChannel_.size());
        if (!clip) continue;
        for (const AnimationCurve& curve : clip->curves) {
            Transform* part = curve.path.empty() ? &root : root.find(curve.path);
            if (!part) {
                missing.push_back(curve.path);
                // The placeholder keeps the later curves of the clip lined up with their entries.
                curveChannel_.push_back(-1);
                continue;
            }
            int channel = -1;
            for (std::size_t i = 0; i < channels_.size(); ++i)
                if (channels_[i].part == part && channels_[i].property == curve.property)
                    channel = static_cast<int>(i);
            if (channel < 0) {
                channel = static_cast<int>(channels_.size());
                channels_.push_back(Channel{part, curve.property});
            }
            curveChannel_.push_back(channel);
        }
    }
    bound_ = true;
}

void RigPose::begin() {
    for (Channel& c : channels_) {
        c.sum = glm::vec3(0);
        // All zeros, not the identity, because this is an empty sum. The first dot product is then
        // 0 and the first sample keeps its sign.
        c.rotation = glm::quat(0, 0, 0, 0);
        c.weight = 0;
    }
}

void RigPose::add(std::size_t clip, float clipTime, float weight) {
    if (weight <= 0 || clip >= clips_.size() || !clips_[clip]) return;
    const auto& curves = clips_[clip]->curves;
    const std::size_t first = firstCurve_[clip];
    const std::size_t end = clip + 1 < firstCurve_.size() ? firstCurve_[clip + 1] : curveChannel_.size();
    const std::size_t n = std::min(curves.size(), end - first); // curves added after binding are not bound
    for (std::size_t i = 0; i < n; ++i) {
        const int ch = curveChannel_[first + i];
        if (ch < 0) continue;
        Channel& c = channels_[static_cast<std::size_t>(ch)];
        const glm::vec3 v = sampleCurve(curves[i], clipTime);
        if (c.property == CurveProperty::LocalEulerAngles) {
            glm::quat q = quatFromEuler(v);
            // q and -q are the same rotation; without the flip, opposite signs would cancel in the
            // sum.
            if (glm::dot(c.rotation, q) < 0) q = -q;
            c.rotation += q * weight;
        } else {
            c.sum += v * weight;
        }
        c.weight += weight;
    }
}

void RigPose::apply() {
    for (const Channel& c : channels_) {
        // A channel that no added clip reached leaves its part untouched. One reached only with
        // weight 0.4 still gets its full value, since sum / weight removes the 0.4.
        if (c.weight <= 0) continue;
        switch (c.property) {
        case CurveProperty::LocalPosition:
            c.part->setLocalPosition(c.sum / c.weight);
            break;
        case CurveProperty::LocalScale:
            c.part->setLocalScale(c.sum / c.weight);
            break;
        case CurveProperty::LocalEulerAngles:
            // Normalising replaces the division by weight, as scaling a quaternion does not change
            // its direction.
            c.part->setLocalRotation(glm::normalize(c.rotation));
            break;
        }
    }
}

} // namespace engine
