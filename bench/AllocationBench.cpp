// Heap allocations of the running game: the 3D game scene launched with a fixed seed and played by
// the autoplay, reloaded after every death as play-again does, counted through a replaced global
// operator new.
#include "bench/LaunchedGame.h"
#include "engine/core/GameObject.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <execinfo.h>
#include <filesystem>
#include <new>
#include <string>
#include <unistd.h>

namespace {

// The replaced operator new below counts into this; the counter has to outlive every object.
std::atomic<long> gNewCalls{0};

// With LANECHASE_ALLOC_TRACE=N in the environment, the first N allocations of the counted ticks
// print their backtraces on stderr: the way to find what still allocates.
struct AllocTrace {
    long remaining = 0;
    bool armed = false; // inside a counted tick
    bool inside = false;
    long tick = 0;
};
AllocTrace gTrace;

void traceAlloc(std::size_t size) {
    if (!gTrace.armed || gTrace.remaining <= 0 || gTrace.inside) return;
    gTrace.inside = true;
    --gTrace.remaining;
    std::fprintf(stderr, "--- operator new(%zu) in tick %ld\n", size, gTrace.tick);
    void* frames[32];
    backtrace_symbols_fd(frames, backtrace(frames, 32), STDERR_FILENO);
    gTrace.inside = false;
}

void* countedAlloc(std::size_t size) {
    gNewCalls.fetch_add(1, std::memory_order_relaxed);
    traceAlloc(size);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* countedAlignedAlloc(std::size_t size, std::align_val_t align) {
    gNewCalls.fetch_add(1, std::memory_order_relaxed);
    traceAlloc(size);
    const auto a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) {
    return countedAlloc(size);
}
void* operator new[](std::size_t size) {
    return countedAlloc(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    gNewCalls.fetch_add(1, std::memory_order_relaxed);
    traceAlloc(size);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    gNewCalls.fetch_add(1, std::memory_order_relaxed);
    traceAlloc(size);
    return std::malloc(size ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return countedAlignedAlloc(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return countedAlignedAlloc(size, align);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace {

namespace fs = std::filesystem;

using benchsupport::kTick;
constexpr int kTicks = 10000;

// A run that ended is restarted from a reloaded scene and warmed up again.
using LaunchedGame = benchsupport::RunningGame;

// Counts over 10,000 ticks of play after the warm-up. Ticks in which the road switched to the next
// patch (a patch is instantiated ahead and its elements requested) are counted apart from the
// others; the reload after a death (the whole scene built again) is counted apart too.
void BM_AllocationsPerTenThousandTicks(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        LaunchedGame game(true, true);
        if (const char* n = std::getenv("LANECHASE_ALLOC_TRACE")) gTrace.remaining = std::atol(n);
        state.ResumeTiming();
        long steady = 0, switching = 0, reload = 0;
        int switches = 0, restarts = 0, ticksWithNew = 0;
        for (int tick = 0; tick < kTicks; ++tick) {
            const int patches = game.patchLoads();
            const long before = gNewCalls.load();
            gTrace.tick = tick;
            gTrace.armed = true;
            game.frame();
            gTrace.armed = false;
            const long made = gNewCalls.load() - before;
            if (game.patchLoads() != patches) {
                if (made > 0 && gTrace.remaining > 0)
                    std::fprintf(stderr, "--- tick %d: a patch switch\n", tick);
                switching += made;
                ++switches;
            } else {
                steady += made;
                ticksWithNew += made > 0 ? 1 : 0;
            }
            if (!game.running()) {
                const long beforeReload = gNewCalls.load();
                game.restart();
                reload += gNewCalls.load() - beforeReload;
                ++restarts;
            }
        }
        state.counters["new_total"] = static_cast<double>(steady + switching);
        state.counters["new_steady_ticks"] = static_cast<double>(steady);
        state.counters["steady_ticks_with_new"] = ticksWithNew;
        state.counters["patch_switches"] = switches;
        state.counters["new_patch_switch_ticks"] = static_cast<double>(switching);
        state.counters["new_per_patch_switch"] = switches ? static_cast<double>(switching) / switches : 0.0;
        state.counters["restarts"] = restarts;
        state.counters["new_in_reloads"] = static_cast<double>(reload);
    }
}
BENCHMARK(BM_AllocationsPerTenThousandTicks)->Iterations(1)->Unit(benchmark::kMillisecond);

// Counts the frame in which the revive panel first shows: nobody plays, so the rider runs into the
// first obstacle a few seconds after the launch. The panel waited switched off since the scene was
// built, colliders included. -1 when the panel never showed.
void BM_AllocationsWhenTheRevivePanelShows(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        LaunchedGame game(false);
        engine::Engine& e = game.engine();
        const engine::GameObject* panel = e.scene().find("SaveMe/SaveMeDia");
        e.scene().find("Player")->getComponent<lanechase::InGameScriptCS>()->launchGame();
        if (const char* n = std::getenv("LANECHASE_ALLOC_TRACE")) gTrace.remaining = std::atol(n);
        state.ResumeTiming();
        long shown = -1;
        int frames = 0;
        for (; frames < 3000 && panel && !panel->activeInHierarchy(); ++frames) {
            const long before = gNewCalls.load();
            gTrace.tick = frames;
            gTrace.armed = true;
            game.frame();
            gTrace.armed = false;
            if (panel->activeInHierarchy()) shown = gNewCalls.load() - before;
        }
        state.counters["new_when_panel_shows"] = static_cast<double>(shown);
        state.counters["frames_to_the_panel"] = frames;
    }
}
BENCHMARK(BM_AllocationsWhenTheRevivePanelShows)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
