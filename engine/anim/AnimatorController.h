#pragma once
#include "engine/anim/AnimationClip.h"
#include "engine/core/Fields.h"

#include <string>
#include <vector>

namespace engine {

// The description of a state machine, authored in the rig template's JSON. Layer 0 is the only
// layer; its name is "Base".

struct AnimatorParameter {
    std::string name;
    bool value = false; // the value at start
    void reflect(Fields& f) {
        f("name", name);
        f("default", value);
    }
};

// Holds while the named bool parameter has this value.
struct AnimatorCondition {
    std::string parameter;
    bool value = true;
    void reflect(Fields& f) {
        f("parameter", parameter);
        f("value", value);
    }
};

struct AnimatorState {
    std::string name;
    std::string clip;     // a clip of the controller's `clips` by name; empty: `motion` below
    AnimationClip motion; // the state's own clip, when `clip` is empty
    float speed = 1;
    bool loop = false; // false: the clip holds its last pose once it has run through
    void reflect(Fields& f) {
        f("name", name);
        f("clip", clip);
        f("motion", motion);
        f("speed", speed);
        f("loop", loop);
    }
};

// From one state (or from any state, written "Any") to another when every condition holds and,
// with an exit time, once the source state's normalised time has reached it. A looping source
// with an exit time below 1 offers the transition once in every cycle.
struct AnimatorTransition {
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    float duration = 0.25f; // seconds of blending from the source to the destination
    bool hasExitTime = false;
    float exitTime = 1; // normalised time of the source state
    void reflect(Fields& f) {
        f("from", from);
        f("to", to);
        f("conditions", conditions);
        f("duration", duration);
        f("hasExitTime", hasExitTime);
        f("exitTime", exitTime);
    }
};

struct AnimatorController {
    std::vector<AnimationClip> clips;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState; // empty: the first state
    void reflect(Fields& f) {
        f("clips", clips);
        f("parameters", parameters);
        f("states", states);
        f("transitions", transitions);
        f("defaultState", defaultState);
    }
};

} // namespace engine
