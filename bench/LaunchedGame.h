#pragma once
// The 3D game scene, launched, with nobody playing or played by the autoplay: what the run
// benchmarks tick.
#include "app/Autoplay.h"
#include "app/GameApp.h"
#include "app/Options.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "game/run/InGameScriptCS.h"
#include "game/runner/ControllerScriptCS.h"
#include "game/track/CheckPointsMainCS.h"
#include "game/track/PitsMainControllerCS.h"

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace benchsupport {

namespace fs = std::filesystem;

constexpr float kTick = 0.02f;

class RunningGame {
public:
    explicit RunningGame(bool launched = true, bool played = false)
        : data_(fs::temp_directory_path() / ("lanechase-bench-game-" + std::to_string(::getpid()))) {
        e_.log().setSink(nullptr);
        lanechase::Options o;
        o.headless = true;
        o.dataDir = data_.string();
        o.seed = 7;
        lanechase::configureEngine(e_, o, lanechase::findContentDir());
        if (played) autoplay_ = std::make_unique<lanechase::Autoplay>(e_);
        e_.loadFirstScene();
        if (launched)
            launch();
        else
            e_.frame(kTick);
    }
    RunningGame(const RunningGame&) = delete;
    RunningGame& operator=(const RunningGame&) = delete;
    ~RunningGame() {
        std::error_code ec;
        fs::remove_all(data_, ec);
    }

    engine::Engine& engine() { return e_; }
    // One frame of play: the autoplay's input, if it plays, then the engine's step.
    void frame() {
        if (autoplay_) autoplay_->apply();
        e_.frame(kTick);
    }
    // Still on the road: not fallen into a pit, not dead, not frozen.
    bool running() const {
        return run_ && !run_->isGamePaused() && !run_->isEnergyZero() && !pits_->isFallingInPit();
    }
    float distance() const { return runner_->fCurrentDistance; }
    int patchLoads() const { return path_->PatchNumber; }
    // A new run from a reloaded scene, as play-again does.
    void restart() {
        e_.app().loadScene(0);
        e_.frame(kTick);
        launch();
    }

private:
    void launch() {
        e_.frame(kTick);
        engine::GameObject* player = e_.scene().find("Player");
        run_ = player->getComponent<lanechase::InGameScriptCS>();
        runner_ = player->getComponent<lanechase::ControllerScriptCS>();
        pits_ = player->getComponent<lanechase::PitsMainControllerCS>();
        path_ = player->getComponent<lanechase::CheckPointsMainCS>();
        lanechase::launchRun(e_);
        // Warm up: up to speed, the first patches laid, pools and caches filled.
        for (int i = 0; i < 250; ++i) frame();
    }

    engine::Engine e_;
    fs::path data_;
    std::unique_ptr<lanechase::Autoplay> autoplay_;
    lanechase::InGameScriptCS* run_ = nullptr;
    lanechase::ControllerScriptCS* runner_ = nullptr;
    lanechase::PitsMainControllerCS* pits_ = nullptr;
    lanechase::CheckPointsMainCS* path_ = nullptr;
};

} // namespace benchsupport
