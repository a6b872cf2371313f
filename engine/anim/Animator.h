#pragma once
#include "engine/anim/AnimatorController.h"
#include "engine/anim/RigPose.h"
#include "engine/core/Component.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The state machine of a rig: runs the states and transitions of its controller, driven by bool
// parameters, and writes the blended pose of the current (and, in a transition, the next) state's
// clip onto the rig's parts in the frame tick. Disabled, it holds the pose and does not advance.
class Animator : public Component {
    ENGINE_COMPONENT(Animator)
public:
    Animator();
    // Copies the controller; the copy starts in its default state on its own rig.
    Animator(const Animator& o);

    AnimatorController controller; // its fields appear directly on the component in scene files

    void reflect(Fields& f) override;
    void start() override;
    void update() override;

    void setBool(std::string_view parameter, bool value);
    bool getBool(std::string_view parameter) const;

    // Jumps to the state, ending any transition. With a negative normalizedTime a state that is
    // already current goes on; otherwise the state starts at that normalised time.
    void play(std::string_view state, float normalizedTime = -1);

    bool currentStateIs(std::string_view state) const; // the source state during a transition
    std::string_view currentStateName() const;
    std::string_view nextStateName() const; // empty outside a transition
    bool isInTransition() const { return transition_ >= 0; }
    // "Base.<From> -> Base.<To>" while a transition runs, empty otherwise.
    std::string_view currentTransitionName() const { return transitionName_; }
    // Time in the current state over its clip's length; it keeps growing past 1.
    float normalizedTime() const;

    // Playback speed of the whole machine (times each state's own speed).
    void setSpeed(float s) { speed_ = s; }
    float speed() const { return speed_; }

    // Writes the pose of the current state (and the transition) now, without advancing.
    void sample();

private:
    void ensureResolved();
    int stateIndex(std::string_view name) const;
    int parameterIndex(std::string_view name) const;
    void warnOnce(std::string_view what, std::string_view name);
    void enterDefault();
    void enter(int state, float time);
    float lengthOf(int state) const;
    float stateSpeed(int state) const;
    float clipTime(int state, float time) const;
    bool conditionsHold(std::size_t transition) const;
    bool exitReached(std::size_t transition, float before, float now) const;
    void evaluate(float before, float now);
    void begin(std::size_t transition);
    void finishTransition();

    // Resolved from the controller once: clips of the states, ends of the transitions, parameters
    // of the conditions (-1: unknown; -2 for a transition's "Any" source).
    bool resolved_ = false;
    std::vector<const AnimationClip*> stateClips_;
    std::vector<int> transitionFrom_;
    std::vector<int> transitionTo_;
    std::vector<std::size_t> firstCondition_;
    std::vector<int> conditionParameter_;
    std::vector<int> values_; // current parameter values, 0 or 1
    RigPose pose_;

    int current_ = -1;
    float currentTime_ = 0; // seconds of the current state's clip
    int next_ = -1;
    float nextTime_ = 0;
    int transition_ = -1;
    float transitionElapsed_ = 0;
    std::string transitionName_;
    float speed_ = 1;
    std::vector<std::string> warned_; // unknown names already reported
};

} // namespace engine
