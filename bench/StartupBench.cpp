// Start-up to the first frame of the main menu, inside one process: the engine made and
// configured as the game does it (project, components, store, templates), the 3D game scene
// loaded and its first frame run. Headless, and offscreen with the renderer brought up too.
#include "app/GameApp.h"
#include "app/Options.h"
#include "app/WindowDriver.h"
#include "bench/Median.h"
#include "engine/core/Engine.h"
#include "engine/render/GlContext.h"
#include "engine/render/RenderError.h"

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

void startUp(benchmark::State& state, bool rendering) {
    const fs::path data =
        fs::temp_directory_path() / ("lanechase-startup-bench-" + std::to_string(::getpid()));
    std::vector<double> samples;
    for (auto _ : state) {
        const Clock::time_point begin = Clock::now();
        auto e = std::make_unique<engine::Engine>();
        e->log().setSink(nullptr);
        lanechase::Options o;
        o.headless = !rendering;
        o.offscreen = rendering;
        o.width = 540;
        o.height = 960;
        o.dataDir = data.string();
        std::unique_ptr<lanechase::WindowDriver> window;
        try {
            lanechase::configureEngine(*e, o, lanechase::findContentDir());
            if (rendering) window = std::make_unique<lanechase::WindowDriver>(*e, o);
        } catch (const engine::GlContextError& err) {
            state.SkipWithError(err.what());
            return;
        } catch (const engine::RenderError& err) {
            state.SkipWithError(err.what());
            return;
        }
        e->loadFirstScene();
        e->frame(1.0f / 60);
        if (window) glFinish();
        samples.push_back(std::chrono::duration<double>(Clock::now() - begin).count());
        state.SetIterationTime(samples.back());
        window.reset();
        e.reset();
    }
    state.counters["median_ms"] = benchsupport::median(samples) * 1e3;
    std::error_code ec;
    fs::remove_all(data, ec);
}

void BM_StartupToFirstFrameHeadless(benchmark::State& state) {
    startUp(state, false);
}
BENCHMARK(BM_StartupToFirstFrameHeadless)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_StartupToFirstFrameOffscreen(benchmark::State& state) {
    startUp(state, true);
}
BENCHMARK(BM_StartupToFirstFrameOffscreen)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
