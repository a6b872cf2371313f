#pragma once
#include "engine/core/Component.h"

#include <glm/glm.hpp>
#include <string>

// Small components that exercise the engine in content/scenes/engine-smoke.json and in tests.
namespace engine {

// Moves its object by `velocity` units per second, once per physics tick.
class SmokeMover : public Component {
    ENGINE_COMPONENT(SmokeMover)
public:
    glm::vec3 velocity{0};
    int ticks = 0;
    void reflect(Fields& f) override;
    void fixedUpdate() override;
};

// Logs the trigger contacts of its object.
class SmokeTriggerLogger : public Component {
    ENGINE_COMPONENT(SmokeTriggerLogger)
public:
    int enters = 0;
    int exits = 0;
    void reflect(Fields& f) override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
};

// Logs `message` once `delay` seconds of game time after it starts.
class SmokeRoutineLogger : public Component {
    ENGINE_COMPONENT(SmokeRoutineLogger)
public:
    float delay = 1;
    std::string message = "routine done";
    bool done = false;
    void reflect(Fields& f) override;
    void start() override;

private:
    Routine waitAndLog();
};

// Logs the pointer and key input it sees each frame (replays drive it in tests).
class SmokeInputEcho : public Component {
    ENGINE_COMPONENT(SmokeInputEcho)
public:
    int presses = 0;
    void reflect(Fields& f) override;
    void update() override;
};

} // namespace engine
