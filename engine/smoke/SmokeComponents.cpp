/*
 * Four small components driven by engine callbacks: a fixed step moves an object, trigger contacts
 * and input are logged, and a routine logs after a wait. Counters and a flag record the same
 * events beside the log lines. The reflect() methods list the fields, passing those records as
 * Access::Private and the settings without it.
 */
#include "engine/smoke/SmokeComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace engine {

void SmokeMover::reflect(Fields& f) {
    f("velocity", velocity);
    f("ticks", ticks, Access::Private);
}

void SmokeMover::fixedUpdate() {
    transform().translate(velocity * engine().time().deltaTime);
    ++ticks;
}

void SmokeTriggerLogger::reflect(Fields& f) {
    f("enters", enters, Access::Private);
    f("exits", exits, Access::Private);
}

void SmokeTriggerLogger::onTriggerEnter(Collider& other) {
    ++enters;
    debugLog("trigger enter " + other.gameObject().name());
}

void SmokeTriggerLogger::onTriggerExit(Collider& other) {
    ++exits;
    debugLog("trigger exit " + other.gameObject().name());
}

void SmokeRoutineLogger::reflect(Fields& f) {
    f("delay", delay);
    f("message", message);
    f("done", done, Access::Private);
}

void SmokeRoutineLogger::start() {
    startRoutine(waitAndLog(), "waitAndLog");
}

Routine SmokeRoutineLogger::waitAndLog() {
    // The message is read after the wait, so a change made meanwhile is what gets logged.
    co_await WaitForSeconds{delay};
    done = true;
    debugLog(message);
}

void SmokeInputEcho::reflect(Fields& f) {
    f("presses", presses, Access::Private);
}

void SmokeInputEcho::update() {
    const Input& in = engine().input();
    auto where = [&] {
        const glm::vec2 p = in.pointerPosition();
        return std::to_string(static_cast<int>(p.x)) + " " + std::to_string(static_cast<int>(p.y));
    };
    if (in.pointerPressed()) {
        ++presses;
        debugLog("pointer down " + where());
    }
    if (in.pointerReleased()) debugLog("pointer up " + where());
    // Relies on the key values running from 0 up to Key::Count without gaps.
    for (int k = 0; k < static_cast<int>(Key::Count); ++k)
        if (in.getKeyDown(static_cast<Key>(k)))
            debugLog("key down " + std::string(keyName(static_cast<Key>(k))));
}

} // namespace engine
