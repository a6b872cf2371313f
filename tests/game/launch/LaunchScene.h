#pragma once
// A bare engine with the game's components, layers and tags, for the launch sequence's pieces
// built in code.
#include "engine/app/EngineComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Project.h"
#include "engine/core/Scene.h"
#include "game/common/GameComponents.h"

#include <filesystem>
#include <string_view>

namespace launchtest {

inline constexpr float kTick = 0.02f; // one physics tick a frame

struct LaunchScene {
    engine::Engine e;

    LaunchScene() {
        e.log().setSink(nullptr);
        e.log().setCapture(true);
        e.project() =
            engine::Project::load(std::filesystem::path(LANECHASE_SOURCE_DIR) / "content" / "project.json");
        e.time().fixedDeltaTime = e.project().fixedDeltaTime;
        engine::registerEngineComponents(e.registry());
        lanechase::registerGameComponents(e.registry());
    }
    engine::GameObject& object(std::string_view name) { return e.scene().createObject(std::string(name)); }
    void frames(int n, float dt = kTick) {
        for (int i = 0; i < n; ++i) e.frame(dt);
    }
    // Frames until the predicate holds; the count, or -1 after `limit`.
    template <class F> int framesUntil(F&& done, int limit, float dt = kTick) {
        for (int i = 1; i <= limit; ++i) {
            e.frame(dt);
            if (done()) return i;
        }
        return -1;
    }
    int logCount(std::string_view line) const {
        int n = 0;
        for (const auto& l : e.log().captured())
            if (l == line) ++n;
        return n;
    }
};

} // namespace launchtest
