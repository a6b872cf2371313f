// Replay files: every text either parses into events or is rejected with a ContentError naming
// the line; the parsed events are then played into a bare engine, taps of a known object and of
// a missing one alike.
#include "app/Replay.h"
#include "engine/core/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

// Events later than this stay unplayed: a fuzzing run has to move on to the next input.
constexpr long lastPlayedFrame = 3000;

bool clearMessage(const engine::ContentError& e) {
    return e.file() == "fuzz.replay" && std::strlen(e.what()) > e.file().size() + 2;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<lanechase::ReplayEvent> events;
    try {
        events = lanechase::parseReplayText(text, "fuzz.replay");
    } catch (const engine::ContentError& e) {
        if (!clearMessage(e)) std::abort();
        return 0;
    }
    if (!std::is_sorted(events.begin(), events.end(),
                        [](const auto& a, const auto& b) { return a.frame < b.frame; }))
        std::abort();

    engine::Engine engine;
    engine.log().setSink(nullptr);
    engine.scene().createObject("Menu");
    engine.scene().createObject("Play", engine.scene().find("Menu"));
    lanechase::ReplayPlayer player(std::move(events), "fuzz.replay", [](engine::GameObject& o) {
        return o.name() == "Play" ? std::optional<glm::vec2>(glm::vec2(270, 480)) : std::nullopt;
    });
    try {
        for (long frame = 0; frame <= lastPlayedFrame && !player.finished(); ++frame) {
            player.apply(frame, engine, nullptr);
            engine.frame(1.0f / 60.0f);
            if (engine.app().quitRequested()) break;
        }
    } catch (const engine::ContentError& e) {
        if (!clearMessage(e)) std::abort();
    }
    return 0;
}
