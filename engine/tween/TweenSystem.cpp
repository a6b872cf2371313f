/*
 * Keeps a flat list of running tweens and writes their values to the objects' transforms once per
 * frame. Both public tween calls end in request(), which keeps, replaces or adds an entry;
 * frameBegin() then advances each entry's clock and step() turns the elapsed time into a value.
 * Entries hold raw object pointers, so they must be erased before their object's memory goes,
 * which guardGone() does.
 */
#include "engine/tween/TweenSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenGuard.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kSameTarget = 1e-5f; // a repeated request may recompute its target with rounding

// Compares each axis by itself with an absolute tolerance, whatever the size of the values.
bool near(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = glm::abs(a - b);
    return d.x <= kSameTarget && d.y <= kSameTarget && d.z <= kSameTarget;
}
} // namespace

TweenSystem::TweenSystem(Engine& engine) : engine_(engine) {
    tweens_.reserve(32);
    guards_.reserve(32);
}

TweenSystem::~TweenSystem() {
    for (TweenGuard* g : guards_) g->system_ = nullptr;
}

void TweenSystem::tweenScale(GameObject& object, glm::vec3 to, float seconds, LoopType loop, Ease ease,
                             TweenClock clock) {
    request(object, Kind::Scale, to, seconds, loop, ease, clock);
}

void TweenSystem::tweenPosition(GameObject& object, glm::vec3 to, float seconds, LoopType loop, Ease ease,
                                bool local, TweenClock clock) {
    request(object, local ? Kind::LocalPosition : Kind::Position, to, seconds, loop, ease, clock);
}

// Local and world position tweens share one slot per object, since both would write the same
// position; scale has its own slot.
void TweenSystem::request(GameObject& object, Kind kind, glm::vec3 to, float seconds, LoopType loop,
                          Ease ease, TweenClock clock) {
    if (!object.scene()) {
        engine_.log().write("Tween asked for \"" + object.name() + "\", which is not in the scene");
        return;
    }
    if (object.isDestroyed()) return;
    const bool scale = kind == Kind::Scale;
    // The start is sampled when this is called, so a replacement sets off from the half-way value
    // the object has now, with elapsed back at 0.
    const auto fresh = [&] {
        return Tween{&object, kind, current(object, kind), to, seconds, 0, loop, ease, clock};
    };
    for (Tween& t : tweens_) {
        // A finished entry waiting to be erased must not swallow a new request.
        if (t.target != &object || t.done || (t.kind == Kind::Scale) != scale) continue;
        const bool same = t.kind == kind && near(t.to, to) && t.seconds == seconds && t.loop == loop &&
                          t.ease == ease && t.clock == clock;
        if (!same) t = fresh();
        return;
    }
    // The guard goes on before the entry exists, so the list does not take the pointer first.
    guard(object);
    tweens_.push_back(fresh());
}

void TweenSystem::guard(GameObject& object) {
    TweenGuard* g = object.getComponent<TweenGuard>();
    if (!g) g = &object.addComponent<TweenGuard>(*this, object);
    if (g->system_ == this) return;
    g->system_ = this;
    g->target_ = &object;
    guards_.push_back(g);
}

// Runs while the object is being freed, so the entries have to go at once and not at the next
// frameBegin().
void TweenSystem::guardGone(TweenGuard& guard) {
    if (guard.target_) stopTweens(*guard.target_);
    std::erase(guards_, &guard);
}

// Compares addresses only and leaves the transform as it was last written.
void TweenSystem::stopTweens(const GameObject& object) {
    std::erase_if(tweens_, [&](const Tween& t) { return t.target == &object; });
}

// A tween paused on an inactive object still counts as running.
bool TweenSystem::isTweening(const GameObject& object) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [&](const Tween& t) {
        return t.target == &object && !t.done && !object.isDestroyed();
    });
}

glm::vec3 TweenSystem::current(const GameObject& object, Kind kind) {
    const Transform& tr = object.transform();
    switch (kind) {
    case Kind::Scale:
        return tr.localScale();
    case Kind::LocalPosition:
        return tr.localPosition();
    case Kind::Position:
        return tr.position();
    }
    return glm::vec3(0);
}

// Uses the same space per kind as current(), so from, to and the written value agree.
void TweenSystem::write(GameObject& object, Kind kind, const glm::vec3& value) {
    Transform& tr = object.transform();
    switch (kind) {
    case Kind::Scale:
        tr.setLocalScale(value);
        break;
    case Kind::LocalPosition:
        tr.setLocalPosition(value);
        break;
    case Kind::Position:
        tr.setPosition(value);
        break;
    }
}

void TweenSystem::step(Tween& t) {
    float u = 1;
    // A duration of zero or less jumps to the target and ends, even for looping tweens; it also
    // keeps the divisions below from dividing by zero.
    if (t.seconds <= 0) {
        t.done = true;
    } else if (t.loop == LoopType::Once) {
        if (t.elapsed >= t.seconds) t.done = true;
        u = std::min(1.0f, t.elapsed / t.seconds);
    } else if (t.loop == LoopType::Loop) {
        // With 2 seconds and 5 elapsed, fmod leaves 1 and u is 0.5.
        u = std::fmod(t.elapsed, t.seconds) / t.seconds;
    } else {
        // A full cycle is there and back. With 2 seconds and 3 elapsed, p is 3 and u is (4 - 3) /
        // 2 = 0.5, on the way back.
        const float p = std::fmod(t.elapsed, 2 * t.seconds);
        u = p <= t.seconds ? p / t.seconds : (2 * t.seconds - p) / t.seconds;
    }
    // The last write uses the target itself, so no rounding from the interpolation remains.
    write(*t.target, t.kind, t.done ? t.to : t.from + (t.to - t.from) * ease(t.ease, u));
}

void TweenSystem::frameBegin() {
    if (tweens_.empty()) return;
    const Time& time = engine_.time();
    const float gameDelta = time.unscaledDeltaTime * time.timeScale;
    // The loop holds references into tweens_, so nothing reached from step() may request or stop a
    // tween.
    for (Tween& t : tweens_) {
        if (t.done) continue;
        // Destroyed objects are still here until the end of their frame; their guard drops them then.
        if (t.target->isDestroyed()) {
            t.done = true;
            continue;
        }
        // Skipped before the clock advances, so the tween resumes where it paused.
        if (!t.target->activeInHierarchy()) continue;
        t.elapsed += t.clock == TweenClock::Game ? gameDelta : time.unscaledDeltaTime;
        step(t);
    }
    std::erase_if(tweens_, [](const Tween& t) { return t.done; });
}

// Later calls find the system that the first one added, so callers share one list.
TweenSystem& tweens(Engine& engine) {
    if (auto* s = engine.findSystem<TweenSystem>()) return *s;
    return static_cast<TweenSystem&>(engine.addSystem(std::make_unique<TweenSystem>(engine)));
}

} // namespace engine
