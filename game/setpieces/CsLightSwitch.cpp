/*
 * Runs two independent fades as routines, one raising a group of lights and one lowering another,
 * each advancing once per frame. In both, the first light in the list decides when the whole group
 * is done, and a final pass then settles every light. Null entries and objects without a light are
 * skipped.
 */
#include "game/setpieces/CsLightSwitch.h"
#include "engine/core/Engine.h"
#include "engine/render/LightSource.h"
#include "game/setpieces/CsLightParameters.h"

namespace lanechase {

namespace {
engine::LightSource* lightOf(const CsLightParameters* p) {
    return p ? p->light() : nullptr;
}
} // namespace

void CsLightSwitch::reflect(engine::Fields& f) {
    f("lightOFF", lightOFF);
    f("lightON", lightON);
}

void CsLightSwitch::awake() {
    defineMethod("OnTriggerCall", [this] { OnTriggerCall(); });
}

void CsLightSwitch::OnTriggerCall() {
    startRoutine(LightON(), "LightON");
    startRoutine(LightOFF(), "LightOFF");
}

engine::Routine CsLightSwitch::LightON() {
    // Enabled before the ramp, since LightOFF leaves its lights disabled and the rise would not be
    // seen.
    for (CsLightParameters* p : lightON)
        if (auto* l = lightOf(p)) l->setEnabled(true);
    for (;;) {
        const float dt = engine().time().deltaTime;
        // With an authored intensity of 2 and a frame of 0.02 seconds each step adds 0.04, so a
        // rise from 0 takes about 50 frames.
        for (CsLightParameters* p : lightON)
            if (auto* l = lightOf(p)) l->intensity += p->intensity * dt;
        co_await engine::NextFrame{};
        // The first light stands for the group: they all rise at their own rate together.
        const engine::LightSource* first = lightON.empty() ? nullptr : lightOf(lightON.front());
        // A missing first light ends the fade after one step. Testing it first also guards the
        // read of front(), which is known to be non-null once a light was found.
        if (!first || first->intensity > lightON.front()->intensity) break;
    }
    // Removes the overshoot of the last step, so each light ends exactly at its authored level.
    for (CsLightParameters* p : lightON)
        if (auto* l = lightOf(p)) l->intensity = p->intensity;
}

engine::Routine CsLightSwitch::LightOFF() {
    for (;;) {
        const float dt = engine().time().deltaTime;
        for (CsLightParameters* p : lightOFF)
            if (auto* l = lightOf(p)) l->intensity -= p->intensity * dt;
        co_await engine::NextFrame{};
        const engine::LightSource* first = lightOFF.empty() ? nullptr : lightOf(lightOFF.front());
        if (!first || first->intensity <= 0) break;
    }
    for (CsLightParameters* p : lightOFF)
        if (auto* l = lightOf(p)) l->setEnabled(false);
}

} // namespace lanechase
