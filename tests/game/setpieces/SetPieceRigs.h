#pragma once
// Animator rigs for the props that play a named state: a one-second clip that tips the rig over.
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

#include <string>
#include <string_view>

namespace setpiecetest {

inline engine::Animator& tippingRig(engine::GameObject& o, std::string_view state) {
    auto& animator = o.addComponent<engine::Animator>();
    engine::AnimatorState idle;
    idle.name = "Stand";
    engine::AnimatorState tip;
    tip.name = std::string(state);
    engine::AnimationCurve curve;
    curve.property = engine::CurveProperty::LocalEulerAngles;
    curve.keys = {{0, {0, 0, 0}}, {1, {0, 0, 90}}};
    tip.motion.name = std::string(state);
    tip.motion.curves.push_back(curve);
    animator.controller.states = {idle, tip};
    animator.controller.defaultState = "Stand";
    return animator;
}

} // namespace setpiecetest
