/*
 * Runs a state machine over animation clips and blends at most two of them into the rig's pose.
 * Names in the controller are first resolved to indices and clip pointers, which the other methods
 * rely on. Each update then advances the clocks, either finishes a running transition or looks for
 * a new one, and samples the result through RigPose. State changes go through enter, which also
 * clears the transition fields.
 */
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Must differ from -1, which marks an unknown name.
constexpr int kAnySource = -2;
constexpr float kEmptyStateLength = 1; // a state without a clip still has a time line
constexpr std::size_t kNameRoom = 96;  // transition names are built without reallocating
} // namespace

Animator::Animator() {
    transitionName_.reserve(kNameRoom);
}

// stateClips_ points into the controller it was resolved from, so it is not copied: the copy
// resolves against its own controller. The playback speed and parameter values also go back to
// their defaults.
Animator::Animator(const Animator& o) : Component(o), controller(o.controller) {
    transitionName_.reserve(kNameRoom);
}

void Animator::reflect(Fields& f) {
    controller.reflect(f);
    f("stateIndex", current_, Access::Private);
    f("stateTime", currentTime_, Access::Private);
    f("transitionName", transitionName_, Access::Private);
    f("parameterValues", values_, Access::Private);
    f("speed", speed_, Access::Private);
}

// A play call made before start has already set current_, and that state is kept.
void Animator::start() {
    ensureResolved();
    if (current_ < 0) enterDefault();
}

void Animator::warnOnce(std::string_view what, std::string_view name) {
    if (std::find(warned_.begin(), warned_.end(), name) != warned_.end()) return;
    warned_.emplace_back(name);
    debugLog("Animator on " + (hasOwner() ? gameObject().path() : std::string("?")) + ": no " +
             std::string(what) + " named \"" + std::string(name) + "\"");
}

int Animator::stateIndex(std::string_view name) const {
    for (std::size_t i = 0; i < controller.states.size(); ++i)
        if (controller.states[i].name == name) return static_cast<int>(i);
    return -1;
}

int Animator::parameterIndex(std::string_view name) const {
    for (std::size_t i = 0; i < controller.parameters.size(); ++i)
        if (controller.parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

// Turns names into indices so that the frame tick compares no strings. The check looks at counts
// only: it resolves again when the number of states, transitions or parameters changes, not when
// an entry is edited in place.
void Animator::ensureResolved() {
    const auto& c = controller;
    if (resolved_ && stateClips_.size() == c.states.size() &&
        transitionFrom_.size() == c.transitions.size() && values_.size() == c.parameters.size())
        return;
    resolved_ = true;
    stateClips_.clear();
    for (const AnimatorState& s : c.states) {
        const AnimationClip* clip = nullptr;
        if (s.clip.empty()) {
            clip = &s.motion;
        } else {
            // There is no break, so the last clip of a repeated name is taken, while stateIndex
            // takes the first state.
            for (const AnimationClip& k : c.clips)
                if (k.name == s.clip) clip = &k;
            if (!clip) warnOnce("clip", s.clip);
        }
        stateClips_.push_back(clip);
    }
    transitionFrom_.clear();
    transitionTo_.clear();
    firstCondition_.clear();
    conditionParameter_.clear();
    for (const AnimatorTransition& t : c.transitions) {
        // An unknown source stays -1 and never matches in evaluate, because update calls it only
        // with current_ at 0 or above.
        const int from = t.from == "Any" ? kAnySource : stateIndex(t.from);
        const int to = stateIndex(t.to);
        if (from == -1) warnOnce("state", t.from);
        if (to < 0) warnOnce("state", t.to);
        transitionFrom_.push_back(from);
        transitionTo_.push_back(to);
        // Conditions of all transitions lie in one flat list. Transitions with 2, 0 and 1
        // conditions start at 0, 2 and 2.
        firstCondition_.push_back(conditionParameter_.size());
        for (const AnimatorCondition& k : t.conditions) {
            const int p = parameterIndex(k.parameter);
            if (p < 0) warnOnce("parameter", k.parameter);
            conditionParameter_.push_back(p);
        }
    }
    // Every resolve puts the parameters back to their authored defaults. setBool therefore
    // resolves before it writes, or its value would be lost at the next update.
    values_.clear();
    for (const AnimatorParameter& p : c.parameters) values_.push_back(p.value ? 1 : 0);
    // The pose holds the old clip pointers; once cleared, it is bound again by the next sample.
    pose_.clear();
    if (current_ >= static_cast<int>(c.states.size())) {
        current_ = -1;
        transition_ = next_ = -1;
        transitionName_.clear();
    }
}

// An unknown default state falls back to state 0. Without states current_ stays -1 and update does
// nothing.
void Animator::enterDefault() {
    if (controller.states.empty()) return;
    int s = 0;
    if (!controller.defaultState.empty()) {
        s = stateIndex(controller.defaultState);
        if (s < 0) {
            warnOnce("state", controller.defaultState);
            s = 0;
        }
    }
    enter(s, 0);
}

void Animator::enter(int state, float time) {
    current_ = state;
    currentTime_ = time;
    next_ = transition_ = -1;
    nextTime_ = transitionElapsed_ = 0;
    transitionName_.clear();
}

// The result is above zero even for a missing or empty clip, so callers can divide by it.
float Animator::lengthOf(int state) const {
    const AnimationClip* clip = stateClips_[static_cast<std::size_t>(state)];
    const float length = clip ? clip->duration() : 0.0f;
    return length > 0 ? length : kEmptyStateLength;
}

float Animator::stateSpeed(int state) const {
    return controller.states[static_cast<std::size_t>(state)].speed;
}

// The state's loop flag decides the wrapping; the clip's own wrapMode is not used here.
float Animator::clipTime(int state, float time) const {
    const bool loop = controller.states[static_cast<std::size_t>(state)].loop;
    return wrapTime(loop ? WrapMode::Loop : WrapMode::Once, time, lengthOf(state));
}

// Conditions are joined by "and": an empty list holds, and an unknown parameter makes the
// transition impossible.
bool Animator::conditionsHold(std::size_t t) const {
    const auto& conditions = controller.transitions[t].conditions;
    for (std::size_t i = 0; i < conditions.size(); ++i) {
        const int p = conditionParameter_[firstCondition_[t] + i];
        if (p < 0 || (values_[static_cast<std::size_t>(p)] != 0) != conditions[i].value) return false;
    }
    return true;
}

// before and now are normalised times at the two ends of this frame's step. For a looping state
// with exitTime 0.75, a step from 1.7 to 1.8 gives floor(0.95) = 0 and floor(1.05) = 1, so the
// exit is reached; the step from 1.8 to 1.9 gives 1 twice and is not.
bool Animator::exitReached(std::size_t t, float before, float now) const {
    const AnimatorTransition& tr = controller.transitions[t];
    if (!tr.hasExitTime) return true;
    const bool loop = controller.states[static_cast<std::size_t>(current_)].loop;
    // A plain threshold stays true once passed, so the transition can still wait for its
    // conditions. An exitTime of 1.5 on a looping state means one and a half cycles.
    if (!loop || tr.exitTime >= 1) return now >= tr.exitTime;
    // Looping: the exit point comes round once per cycle.
    return std::floor(now - tr.exitTime) > std::floor(before - tr.exitTime);
}

void Animator::evaluate(float before, float now) {
    // Transitions from any state come first, then those of the current state, in authored order.
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t t = 0; t < transitionFrom_.size(); ++t) {
            const int from = transitionFrom_[t];
            const int to = transitionTo_[t];
            if (to < 0 || (pass == 0 ? from != kAnySource : from != current_)) continue;
            // Otherwise the current state would be entered again for as long as the conditions
            // hold.
            if (from == kAnySource && to == current_) continue;
            if (!conditionsHold(t) || !exitReached(t, before, now)) continue;
            begin(t);
            return;
        }
    }
}

// The source remains current_ until the blend ends. A duration of zero or less switches at once,
// so a transition that starts blending has a positive duration for sample to divide by.
void Animator::begin(std::size_t t) {
    const int to = transitionTo_[t];
    const float duration = controller.transitions[t].duration;
    if (duration <= 0) {
        enter(to, 0);
        return;
    }
    const auto& states = controller.states;
    transition_ = static_cast<int>(t);
    next_ = to;
    nextTime_ = 0;
    transitionElapsed_ = 0;
    transitionName_.assign("Base.");
    transitionName_.append(states[static_cast<std::size_t>(current_)].name);
    transitionName_.append(" -> Base.");
    transitionName_.append(states[static_cast<std::size_t>(to)].name);
}

void Animator::finishTransition() {
    // The arguments are passed by value, so enter can reset the fields they come from. The
    // destination keeps the time it has played during the blend.
    enter(next_, nextTime_);
}

void Animator::update() {
    ensureResolved();
    if (current_ < 0) enterDefault();
    if (current_ < 0) return;
    const float dt = engine().time().deltaTime * speed_;
    // While a transition runs both clocks advance and evaluate is not called, so only play can cut
    // it short. The blend follows speed_ but not the states' speeds: with speed_ 2, a duration of
    // 0.25 takes 0.125 seconds.
    if (transition_ >= 0) {
        currentTime_ += dt * stateSpeed(current_);
        nextTime_ += dt * stateSpeed(next_);
        transitionElapsed_ += dt;
        if (transitionElapsed_ >= controller.transitions[static_cast<std::size_t>(transition_)].duration)
            finishTransition();
    } else {
        // Read before evaluate, which may change current_; both normalised times must refer to the
        // same state.
        const float length = lengthOf(current_);
        const float before = currentTime_ / length;
        currentTime_ += dt * stateSpeed(current_);
        evaluate(before, currentTime_ / length);
    }
    sample();
}

void Animator::sample() {
    ensureResolved();
    if (current_ < 0 || !hasOwner()) return;
    // Binding waits for the first sample with an owner, and missing parts are logged once per
    // binding.
    if (!pose_.bound()) {
        std::vector<std::string> missing;
        pose_.bind(transform(), stateClips_, missing);
        for (const std::string& path : missing)
            debugLog("Animator on " + gameObject().path() + ": no part \"" + path + "\" to animate");
    }
    pose_.begin();
    if (transition_ >= 0) {
        const float duration = controller.transitions[static_cast<std::size_t>(transition_)].duration;
        // At 0.1 seconds into a 0.25 second blend, w is 0.4 and the source keeps 0.6.
        const float w = std::clamp(transitionElapsed_ / duration, 0.0f, 1.0f);
        pose_.add(static_cast<std::size_t>(current_), clipTime(current_, currentTime_), 1 - w);
        pose_.add(static_cast<std::size_t>(next_), clipTime(next_, nextTime_), w);
    } else {
        pose_.add(static_cast<std::size_t>(current_), clipTime(current_, currentTime_), 1);
    }
    pose_.apply();
}

// Only stores the value; transitions react to it when update next evaluates them.
void Animator::setBool(std::string_view parameter, bool value) {
    ensureResolved();
    const int p = parameterIndex(parameter);
    if (p < 0) {
        warnOnce("parameter", parameter);
        return;
    }
    values_[static_cast<std::size_t>(p)] = value ? 1 : 0;
}

// Being const, it cannot resolve, so until that has happened it answers with the authored default.
bool Animator::getBool(std::string_view parameter) const {
    const int p = parameterIndex(parameter);
    if (p < 0) return false;
    if (static_cast<std::size_t>(p) < values_.size()) return values_[static_cast<std::size_t>(p)] != 0;
    return controller.parameters[static_cast<std::size_t>(p)].value;
}

void Animator::play(std::string_view state, float normalizedTime) {
    ensureResolved();
    const int s = stateIndex(state);
    if (s < 0) {
        warnOnce("state", state);
        return;
    }
    // A negative time asks to carry on. A state being blended in becomes current at once with its
    // time kept; any other state, including the source of a running transition, starts at 0.
    if (normalizedTime < 0) {
        if (s == current_ && transition_ < 0) return;
        if (s == next_ && transition_ >= 0) {
            finishTransition();
            return;
        }
    }
    // Converts to seconds: 0.5 in a state of length 2 starts at 1.
    enter(s, std::max(0.0f, normalizedTime) * lengthOf(s));
}

bool Animator::currentStateIs(std::string_view state) const {
    return current_ >= 0 && currentStateName() == state;
}

std::string_view Animator::currentStateName() const {
    if (current_ < 0 || static_cast<std::size_t>(current_) >= controller.states.size()) return {};
    return controller.states[static_cast<std::size_t>(current_)].name;
}

std::string_view Animator::nextStateName() const {
    if (transition_ < 0) return {};
    return controller.states[static_cast<std::size_t>(next_)].name;
}

// Returns 0 until the current state's clip has been resolved. A value of 2.5 in a looping state is
// halfway through its third cycle.
float Animator::normalizedTime() const {
    if (current_ < 0 || static_cast<std::size_t>(current_) >= stateClips_.size()) return 0;
    return currentTime_ / lengthOf(current_);
}

} // namespace engine
