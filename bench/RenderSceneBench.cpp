// A drawn frame of the render smoke scene (sky, fog, lights, lit meshes, a road, 3D text) at the
// phone's 1080 x 1920, offscreen: the whole engine frame plus the GPU finishing it.
#include "app/GameApp.h"
#include "app/Options.h"
#include "app/WindowDriver.h"
#include "engine/core/Engine.h"
#include "engine/render/GlContext.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderError.h"
#include "engine/render/RenderScene.h"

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

} // namespace
