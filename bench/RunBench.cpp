// One physics tick of the running game: the 3D game scene, launched, with nobody playing.
#include "bench/LaunchedGame.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using benchsupport::kTick;
using benchsupport::RunningGame;

void BM_RunPhysicsTick(benchmark::State& state) {
    RunningGame game;
    float covered = 0;
    int restarts = 0;
    for (auto _ : state) {
        game.engine().frame(kTick);
        if (!game.running()) {
            state.PauseTiming();
            covered += game.distance();
            game.restart();
            ++restarts;
            state.ResumeTiming();
        }
    }
    state.counters["restarts"] = restarts;
    state.counters["distance"] = covered + game.distance();
}
BENCHMARK(BM_RunPhysicsTick)->Unit(benchmark::kMicrosecond);

// The baseline: the same scene before the launch, with the world frozen at the main menu.
void BM_FrozenGamePhysicsTick(benchmark::State& state) {
    RunningGame game(false);
    for (auto _ : state) game.engine().frame(kTick);
}
BENCHMARK(BM_FrozenGamePhysicsTick)->Unit(benchmark::kMicrosecond);

} // namespace
