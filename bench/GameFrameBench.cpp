// A frame (1/60 s) of the running game: the 3D game scene launched with nobody playing, restarted
// from a reloaded scene after every death. Headless, and drawn offscreen at the two screen sizes
// the frame-rate goals name, on two cores (the software renderer's threads follow the affinity).
#include "app/GameApp.h"
#include "app/Options.h"
#include "app/WindowDriver.h"
#include "bench/LaunchedGame.h"
#include "bench/Median.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/GlContext.h"
#include "engine/render/RenderError.h"
#include "engine/render/RenderSystem.h"
#include "game/run/InGameScriptCS.h"
#include "game/track/PitsMainControllerCS.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <epoxy/gl.h>
#include <filesystem>
#include <memory>
#include <sched.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr float kFrame = 1.0f / 60;
constexpr int renderCores = 2;

// Steps the engine directly with kFrame, since RunningGame::frame() would advance by its own
// longer tick. The clock is stopped during a restart, which reloads the scene and runs the warm-up
// frames, so the result covers frames of play alone.
void BM_RunFrameHeadless(benchmark::State& state) {
    benchsupport::RunningGame game;
    int restarts = 0;
    for (auto _ : state) {
        game.engine().frame(kFrame);
        if (!game.running()) {
            state.PauseTiming();
            game.restart();
            ++restarts;
            state.ResumeTiming();
        }
    }
    state.counters["restarts"] = restarts;
}
BENCHMARK(BM_RunFrameHeadless)->Unit(benchmark::kMicrosecond);

// The process keeps only `renderCores` of the CPUs it may use while it lives; the software
// renderer, unless told otherwise, starts as many threads as it has cores.
class TwoCores {
public:
    TwoCores() {
        // The final 0 keeps a value that is already in the environment.
        setenv("LP_NUM_THREADS", std::to_string(renderCores).c_str(), 0);
        // Pid 0 means the calling thread; threads it starts afterwards inherit the narrowed mask.
        // That is why this object has to exist before the renderer's threads do.
        sched_getaffinity(0, sizeof before_, &before_);
        cpu_set_t two;
        CPU_ZERO(&two);
        int kept = 0;
        // Picks from the highest CPU number down: with CPUs 0 to 7 allowed it keeps 7 and 6, and
        // with a single one allowed it keeps just that one.
        for (int cpu = CPU_SETSIZE - 1; cpu >= 0 && kept < renderCores; --cpu)
            if (CPU_ISSET(cpu, &before_)) {
                CPU_SET(cpu, &two);
                ++kept;
            }
        sched_setaffinity(0, sizeof two, &two);
    }
    TwoCores(const TwoCores&) = delete;
    TwoCores& operator=(const TwoCores&) = delete;
    ~TwoCores() { sched_setaffinity(0, sizeof before_, &before_); }

private:
    cpu_set_t before_;
};

// The drawing counterpart of RunningGame: an engine with an offscreen WindowDriver, launched in
// the constructor and ready to be timed. run_ and pits_ point into the current scene, so launch()
// looks them up again after each reload.
class DrawnGame {
public:
    DrawnGame(int width, int height)
        : data_(fs::temp_directory_path() / ("lanechase-frame-bench-" + std::to_string(::getpid()))) {
        e_.log().setSink(nullptr);
        lanechase::Options o;
        o.offscreen = true;
        o.width = width;
        o.height = height;
        o.seed = 7;
        o.dataDir = data_.string();
        o.prefs.push_back({"Policy", false, 1, {}});
        lanechase::configureEngine(e_, o, lanechase::findContentDir());
        window_ = std::make_unique<lanechase::WindowDriver>(e_, o);
        e_.loadFirstScene();
        launch();
    }
    DrawnGame(const DrawnGame&) = delete;
    DrawnGame& operator=(const DrawnGame&) = delete;
    ~DrawnGame() {
        // The driver holds a reference to the engine, so it goes while e_ is alive. The error code
        // below keeps a failed removal from throwing out of the destructor.
        window_.reset();
        std::error_code ec;
        fs::remove_all(data_, ec);
    }

    // Seconds for one frame, the GPU done with it.
    double frame() {
        const Clock::time_point start = Clock::now();
        e_.frame(kFrame);
        // GL calls may return with the work merely queued; without this wait the clock would miss
        // part of the drawing.
        glFinish();
        return std::chrono::duration<double>(Clock::now() - start).count();
    }
    bool running() const {
        return !run_->isGamePaused() && !run_->isEnergyZero() && !pits_->isFallingInPit();
    }
    void restart() {
        e_.app().loadScene(0);
        launch();
    }
    const std::string& renderer() { return window_->context().renderer(); }
    engine::RenderDevice::Stats drawn() const { return window_->renderer().lastFrameStats(); }

private:
    void launch() {
        e_.frame(kFrame);
        engine::GameObject* player = e_.scene().find("Player");
        run_ = player->getComponent<lanechase::InGameScriptCS>();
        pits_ = player->getComponent<lanechase::PitsMainControllerCS>();
        lanechase::launchRun(e_);
        // A few drawn frames put the meshes and the font on the GPU; software frames are slow.
        for (int i = 0; i < 10; ++i) frame();
    }

    engine::Engine e_;
    fs::path data_;
    std::unique_ptr<lanechase::WindowDriver> window_;
    lanechase::InGameScriptCS* run_ = nullptr;
    lanechase::PitsMainControllerCS* pits_ = nullptr;
};

void BM_RunFrameOffscreen(benchmark::State& state) {
    // Declared before the game, so the CPU limit is in force when the context is made and is
    // lifted only after the game is gone.
    const TwoCores cores;
    std::unique_ptr<DrawnGame> game;
    try {
        game =
            std::make_unique<DrawnGame>(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    } catch (const engine::GlContextError& err) {
        // Without a usable context the benchmark is reported as skipped with the reason, and the
        // other benchmarks still run.
        state.SkipWithError(err.what());
        return;
    } catch (const engine::RenderError& err) {
        state.SkipWithError(err.what());
        return;
    }
    int restarts = 0;
    double drawCalls = 0;
    double triangles = 0;
    std::vector<double> samples;
    // Reserved up front so that storing a sample does not reallocate between frames.
    samples.reserve(static_cast<std::size_t>(state.max_iterations));
    for (auto _ : state) {
        samples.push_back(game->frame());
        // With manual time only the seconds handed over here count, so a restart further down
        // needs no pausing of the clock.
        state.SetIterationTime(samples.back());
        // Read before a possible restart, whose warm-up frames would replace the statistics of the
        // timed frame.
        drawCalls += game->drawn().drawCalls;
        triangles += static_cast<double>(game->drawn().triangles);
        if (!game->running()) {
            game->restart();
            ++restarts;
        }
    }
    // The median keeps a few slow frames from shifting the figure. Samples are in seconds, so
    // 0.0125 shows as 12.5; of 600 sorted samples it is the one at index 300.
    state.counters["median_ms"] = benchsupport::median(samples) * 1e3;
    state.counters["restarts"] = restarts;
    state.counters["draw_calls"] = drawCalls / static_cast<double>(samples.size());
    state.counters["triangles"] = triangles / static_cast<double>(samples.size());
    state.SetLabel(game->renderer());
}
// Arguments are width and height in pixels. The fixed 600 iterations make both sizes play the same
// ten seconds of game time, 600 frames of 1/60 s.
BENCHMARK(BM_RunFrameOffscreen)
    ->Args({1080, 1920})
    ->Args({540, 960})
    ->UseManualTime()
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);

} // namespace
