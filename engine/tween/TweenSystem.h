#pragma once
#include "engine/core/Fields.h"
#include "engine/core/System.h"
#include "engine/tween/Ease.h"

#include <cstddef>
#include <glm/glm.hpp>
#include <vector>

namespace engine {

class Engine;
class GameObject;
class TweenGuard;

enum class LoopType {
    Once,    // stops at the target
    Loop,    // jumps back to the start and runs again
    PingPong // runs back to the start, then forward again
};
template <> struct EnumNames<LoopType> {
    static constexpr std::array<EnumEntry, 3> entries{{{"Once", 0}, {"Loop", 1}, {"PingPong", 2}}};
};

// Which clock a tween runs on: game time stops with a time scale of 0, unscaled time does not.
enum class TweenClock { Game, Unscaled };

// Tweens of the scale and the position of scene objects. A tween runs from the value its object
// has when it is asked for towards the target, advancing at the start of every frame; it waits
// while its object is inactive and ends when its object is destroyed (a TweenGuard on the object
// reports that, so no tween outlives its object).
//
// At most one scale tween and one position tween run per object. Asking again for what already
// runs (same target, time, loop, ease and clock) keeps the running tween, so a request repeated
// every tick neither stacks nor restarts it; asking for something else replaces it, starting from
// where the object is now.
class TweenSystem : public System {
public:
    explicit TweenSystem(Engine& engine);
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;
    ~TweenSystem() override;

    // Local scale towards `to` over `seconds`.
    void tweenScale(GameObject& object, glm::vec3 to, float seconds, LoopType loop = LoopType::Once,
                    Ease ease = Ease::Linear, TweenClock clock = TweenClock::Game);
    // Position (local, or world when `local` is false) towards `to` over `seconds`.
    void tweenPosition(GameObject& object, glm::vec3 to, float seconds, LoopType loop = LoopType::Once,
                       Ease ease = Ease::Linear, bool local = true, TweenClock clock = TweenClock::Game);
    // Ends the object's tweens where they are.
    void stopTweens(const GameObject& object);
    bool isTweening(const GameObject& object) const;
    std::size_t tweenCount() const { return tweens_.size(); }

    void frameBegin() override;

private:
    friend class TweenGuard;
    enum class Kind { Scale, LocalPosition, Position };
    struct Tween {
        GameObject* target = nullptr;
        Kind kind = Kind::Scale;
        glm::vec3 from{0};
        glm::vec3 to{0};
        float seconds = 0;
        float elapsed = 0;
        LoopType loop = LoopType::Once;
        Ease ease = Ease::Linear;
        TweenClock clock = TweenClock::Game;
        bool done = false;
    };

    void request(GameObject& object, Kind kind, glm::vec3 to, float seconds, LoopType loop, Ease ease,
                 TweenClock clock);
    void guard(GameObject& object);
    void guardGone(TweenGuard& guard); // the guard's object is being freed
    static glm::vec3 current(const GameObject& object, Kind kind);
    static void write(GameObject& object, Kind kind, const glm::vec3& value);
    static void step(Tween& t);

    Engine& engine_;
    std::vector<Tween> tweens_;
    std::vector<TweenGuard*> guards_;
};

// The engine's tween system, added on first use.
TweenSystem& tweens(Engine& engine);

} // namespace engine
