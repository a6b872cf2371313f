// Drawn frames offscreen, each the whole engine frame plus the GPU finishing it: the render smoke
// scene (sky, fog, lights, lit meshes, a road, 3D text) at the phone's 1080 x 1920, and the game
// scene during a run at 1080 x 1920 and at 540 x 960.
#include "app/GameApp.h"
#include "app/Options.h"
#include "app/WindowDriver.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/AmbientOcclusion.h"
#include "engine/render/GlContext.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderError.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderSystem.h"
#include "game/run/InGameScriptCS.h"
#include "game/track/PitsMainControllerCS.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <epoxy/gl.h>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kFrames = 600;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Seconds for one engine frame, the GPU done with it.
double timedFrame(engine::Engine& e) {
    const Clock::time_point start = Clock::now();
    e.frame(1.0f / 60);
    glFinish();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_RenderSmokeFrame(benchmark::State& state) {
    const fs::path data =
        fs::temp_directory_path() / ("lanechase-render-bench-" + std::to_string(::getpid()));
    engine::Engine e;
    e.log().setSink(nullptr);
    lanechase::Options o;
    o.offscreen = true;
    o.width = 1080;
    o.height = 1920;
    o.scene = (lanechase::findContentDir() / "scenes" / "render-smoke.json").string();
    o.dataDir = data.string();
    std::unique_ptr<lanechase::WindowDriver> window;
    try {
        lanechase::configureEngine(e, o, lanechase::findContentDir());
        window = std::make_unique<lanechase::WindowDriver>(e, o);
    } catch (const engine::GlContextError& err) {
        state.SkipWithError(err.what());
        return;
    } catch (const engine::RenderError& err) {
        state.SkipWithError(err.what());
        return;
    }
    e.loadFirstScene();
    for (int i = 0; i < 30; ++i) e.frame(1.0f / 60); // meshes and the font on the GPU

    std::vector<double> frames;
    frames.reserve(kFrames);
    for (auto _ : state) {
        const double seconds = timedFrame(e);
        frames.push_back(seconds);
        state.SetIterationTime(seconds);
    }
    // The baseline, in the same run: the same frames with every renderer hidden (sky only).
    const std::vector<engine::MeshRenderer*> renderers = engine::renderScene(e).renderers();
    for (engine::MeshRenderer* r : renderers) r->setEnabled(false);
    std::vector<double> skyOnly;
    for (int i = 0; i < 120; ++i) skyOnly.push_back(timedFrame(e));

    const double frameMs = median(frames) * 1e3, skyMs = median(skyOnly) * 1e3;
    state.counters["median_ms"] = frameMs;
    state.counters["sky_only_ms"] = skyMs;
    state.counters["ratio"] = skyMs > 0 ? frameMs / skyMs : 0;
    state.SetLabel(window->context().renderer());
    window.reset();
    std::error_code ec;
    fs::remove_all(data, ec);
}
BENCHMARK(BM_RenderSmokeFrame)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);

// The game scene's run as the player sees it, nobody steering: a run that ends (a crash, a pit) is
// started again from a reloaded scene off the clock, so every timed frame is one of running.
class GameSceneRun {
public:
    explicit GameSceneRun(engine::Engine& e) : e_(e) {}
    void launch() {
        e_.frame(1.0f / 60); // start-up brings up the menu layer
        engine::GameObject* player = e_.scene().find("Player");
        run_ = player ? player->getComponent<lanechase::InGameScriptCS>() : nullptr;
        pits_ = player ? player->getComponent<lanechase::PitsMainControllerCS>() : nullptr;
        if (!run_ || !pits_) return;
        run_->launchGame();
        for (int i = 0; i < 60; ++i) e_.frame(1.0f / 60); // up to speed, patches and pools filled
    }
    bool valid() const { return run_ && pits_; }
    bool running() const {
        return !run_->isGamePaused() && !run_->isEnergyZero() && !pits_->isFallingInPit();
    }
    void restart() {
        e_.app().loadScene(0);
        e_.frame(1.0f / 60); // the reload happens at the end of this frame; launch() starts the new scene
        launch();
    }

private:
    engine::Engine& e_;
    lanechase::InGameScriptCS* run_ = nullptr;
    lanechase::PitsMainControllerCS* pits_ = nullptr;
};

void BM_GameSceneFrame(benchmark::State& state) {
    const fs::path data = fs::temp_directory_path() / ("lanechase-game-bench-" + std::to_string(::getpid()));
    engine::Engine e;
    e.log().setSink(nullptr);
    lanechase::Options o;
    o.offscreen = true;
    o.width = static_cast<int>(state.range(0));
    o.height = static_cast<int>(state.range(1));
    o.dataDir = data.string();
    o.seed = 7;
    std::unique_ptr<lanechase::WindowDriver> window;
    try {
        lanechase::configureEngine(e, o, lanechase::findContentDir());
        window = std::make_unique<lanechase::WindowDriver>(e, o);
    } catch (const engine::GlContextError& err) {
        state.SkipWithError(err.what());
        return;
    } catch (const engine::RenderError& err) {
        state.SkipWithError(err.what());
        return;
    }
    e.loadFirstScene();
    GameSceneRun run(e);
    run.launch();
    if (!run.valid()) {
        state.SkipWithError("the game scene has no Player with InGameScriptCS and PitsMainControllerCS");
        return;
    }

    std::vector<double> frames;
    frames.reserve(kFrames);
    double drawCalls = 0, triangles = 0;
    int restarts = 0;
    for (auto _ : state) {
        if (!run.running()) {
            state.PauseTiming();
            run.restart();
            ++restarts;
            state.ResumeTiming();
        }
        const double seconds = timedFrame(e);
        frames.push_back(seconds);
        state.SetIterationTime(seconds);
        const engine::RenderDevice::Stats stats = window->renderer().lastFrameStats();
        drawCalls += stats.drawCalls;
        triangles += static_cast<double>(stats.triangles);
    }
    // What the main camera's ambient occlusion costs: the same run a while longer without it.
    double occlusionMs = 0;
    engine::GameObject* camera = e.scene().find("Main Camera");
    if (auto* effect = camera ? camera->getComponent<engine::AmbientOcclusion>() : nullptr) {
        effect->setEnabled(false);
        std::vector<double> without;
        for (int i = 0; i < 60 && run.running(); ++i) without.push_back(timedFrame(e));
        effect->setEnabled(true);
        occlusionMs = without.empty() ? 0 : (median(frames) - median(without)) * 1e3;
    }
    const double frameMs = median(frames) * 1e3;
    const double count = static_cast<double>(std::max<std::size_t>(frames.size(), 1));
    state.counters["median_ms"] = frameMs;
    state.counters["occlusion_ms"] = occlusionMs;
    state.counters["fps"] = frameMs > 0 ? 1e3 / frameMs : 0;
    state.counters["draw_calls"] = drawCalls / count;
    state.counters["triangles"] = triangles / count;
    state.counters["restarts"] = restarts;
    state.SetLabel(window->context().renderer());
    window.reset();
    std::error_code ec;
    fs::remove_all(data, ec);
}
BENCHMARK(BM_GameSceneFrame)
    ->Args({1080, 1920})
    ->Args({540, 960})
    ->Iterations(kFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
