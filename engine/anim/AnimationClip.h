#pragma once
#include "engine/core/Fields.h"

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine {

// What happens when a clip's time passes its length.
enum class WrapMode {
    Once,        // stops at the end (the last pose stays on the parts)
    Loop,        // starts again from the beginning
    PingPong,    // runs back to the beginning, then forward again
    ClampForever // holds the last pose and keeps playing
};
template <> struct EnumNames<WrapMode> {
    static constexpr std::array<EnumEntry, 4> entries{
        {{"Once", 0}, {"Loop", 1}, {"PingPong", 2}, {"ClampForever", 3}}};
};

// The local transform property a curve drives.
enum class CurveProperty { LocalPosition, LocalEulerAngles, LocalScale };
template <> struct EnumNames<CurveProperty> {
    static constexpr std::array<EnumEntry, 3> entries{
        {{"localPosition", 0}, {"localEulerAngles", 1}, {"localScale", 2}}};
};

enum class Interpolation {
    Linear, // straight lines between keys
    Smooth  // cubic through the keys, level at the first and last key
};
template <> struct EnumNames<Interpolation> {
    static constexpr std::array<EnumEntry, 2> entries{{{"Linear", 0}, {"Smooth", 1}}};
};

struct AnimationKey {
    float time = 0;     // seconds from the start of the clip
    glm::vec3 value{0}; // units, or degrees for Euler angles
    void reflect(Fields& f) {
        f("time", time);
        f("value", value);
    }
};

// One property of one part of the rig over time. Keys are in ascending time.
struct AnimationCurve {
    std::string path; // child path below the rig root; empty for the root itself
    CurveProperty property = CurveProperty::LocalPosition;
    Interpolation interpolation = Interpolation::Linear;
    std::vector<AnimationKey> keys;
    void reflect(Fields& f) {
        f("path", path);
        f("property", property);
        f("interpolation", interpolation);
        f("keys", keys);
    }
};

// A named, keyframed motion of a rig, authored in the rig template's JSON.
struct AnimationClip {
    std::string name;
    float length = 0; // seconds; 0 takes the time of the last key
    WrapMode wrapMode = WrapMode::Once;
    std::vector<AnimationCurve> curves;
    void reflect(Fields& f) {
        f("name", name);
        f("length", length);
        f("wrapMode", wrapMode);
        f("curves", curves);
    }

    // The authored length, or the time of the last key when none is given.
    float duration() const;
};

// The curve's value at `time` (seconds); before the first key and after the last it holds them.
glm::vec3 sampleCurve(const AnimationCurve& curve, float time);

// Maps a running clip time (seconds since it started) onto the clip's own time line.
float wrapTime(WrapMode mode, float time, float length);

} // namespace engine
