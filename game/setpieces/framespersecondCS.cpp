/*
 * Averages frame rates over a window and writes the result to a text. start() arms the countdown
 * and finds the text; update() adds up rates until the countdown runs out, then publishes and
 * starts again.
 */
#include "game/setpieces/framespersecondCS.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/TextMesh.h"

#include <array>
#include <charconv>

namespace lanechase {

namespace {
constexpr std::size_t kTextRoom = 32; // the longest float in its shortest form, with room to spare
}

void framespersecondCS::reflect(engine::Fields& f) {
    f("updateInterval", updateInterval, engine::Access::Private);
    f("accum", accum, engine::Access::Private);
    f("frames", frames, engine::Access::Private);
    f("timeleft", timeleft, engine::Access::Private);
    f("FPS", FPS, engine::Access::Private);
    f("FPS_Text_Ref", FPS_Text_Ref, engine::Access::Private);
}

void framespersecondCS::start() {
    timeleft = updateInterval;
    FPS_Text_Ref = getComponent<engine::TextMesh>();
    if (!FPS_Text_Ref) {
        debugLog("EXCEPTION: framespersecondCS on \"" + gameObject().path() +
                 "\" needs a TextMesh on the same object. Check the user documentation.");
        return;
    }
    // Reserved once, so the later assigns fit without growing the string.
    FPS_Text_Ref->text.reserve(kTextRoom);
}

void framespersecondCS::update() {
    const engine::Time& t = engine().time();
    if (t.deltaTime <= 0) return; // a frame that took no time has no rate
    timeleft -= t.deltaTime;
    // Dividing the time scale by the frame time gives one frame's rate. At scale 1, frames of 0.25
    // s and 0.5 s add 4 and 2, so FPS becomes 3.
    accum += t.timeScale / t.deltaTime;
    ++frames;
    if (timeleft > 0) return;
    // frames is at least 1 here because it was just incremented.
    FPS = accum / static_cast<float>(frames);
    if (FPS_Text_Ref) {
        std::array<char, kTextRoom> buf{};
        const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), FPS);
        FPS_Text_Ref->text.assign(buf.data(), r.ptr);
    }
    timeleft = updateInterval;
    accum = 0;
    frames = 0;
}

} // namespace lanechase
