#pragma once
// A headless engine with the game's components registered and a silent, captured log.
#include "engine/app/EngineComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/common/GameComponents.h"

#include <filesystem>
#include <string>
#include <unistd.h>

namespace utilitiestest {

struct Rig {
    engine::Engine e;
    Rig() {
        e.log().setSink(nullptr);
        e.log().setCapture(true);
        engine::registerEngineComponents(e.registry());
        lanechase::registerGameComponents(e.registry());
    }
    void frame(float dt = 1.0f / 60) { e.frame(dt); }
};

// A fresh directory of its own under the temporary directory, removed with it.
struct TempDir {
    std::filesystem::path path;
    explicit TempDir(const std::string& name)
        : path(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
};

} // namespace utilitiestest
