// The game binary run as a player would start it: peak resident memory, start-up of a whole
// process to its first frame, and how many seconds of game time a headless run covers per second
// of wall time. The binary is the `lanechase` beside this benchmark's folder.
#include "bench/Median.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sched.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Used both as the number of CPUs the child is pinned to and as LP_NUM_THREADS, the thread count
// of Mesa's llvmpipe software rasteriser, so that its threads match the cores they may run on.
constexpr int renderCores = 2;
constexpr long headlessFrames = 60000; // 1,000 s of game time at the default 1/60 s a frame

// The defaults describe a failed run: when fork fails, runGame returns them untouched, so callers
// must test `ok` before using the figures.
struct Outcome {
    bool ok = false;
    double seconds = 0;
    double peakMegabytes = 0;
};

// Resolves the running benchmark's own path, so the working directory does not matter. For
// /build/bench/x the two parent steps give /build, hence /build/lanechase.
fs::path gameBinary() {
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "lanechase";
}

// Runs the game with `args`, output discarded, its data in a folder of its own.
Outcome runGame(std::vector<std::string> args, bool twoCores) {
    // The parent's pid keeps benchmark processes running side by side apart. Successive runs in
    // one process share the path, which is why it is removed after each run.
    const fs::path data =
        fs::temp_directory_path() / ("lanechase-process-bench-" + std::to_string(::getpid()));
    args.insert(args.begin(), {gameBinary().string(), "--data-dir", data.string()});
    std::vector<char*> argv;
    // These pointers borrow the strings in `args`, so `args` must not change from here until
    // execv.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    Outcome out;
    // Started before the fork and read again after the child is reaped, so the time covers process
    // creation, loading, the run itself and shutdown.
    const Clock::time_point begin = Clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        if (twoCores) {
            cpu_set_t all, two;
            sched_getaffinity(0, sizeof all, &all);
            CPU_ZERO(&two);
            // Walks down from the highest CPU number and keeps the first two this process may use:
            // with 0 to 7 allowed, 7 and 6. If just one is allowed, the child gets that one.
            for (int cpu = CPU_SETSIZE - 1, kept = 0; cpu >= 0 && kept < renderCores; --cpu)
                if (CPU_ISSET(cpu, &all)) {
                    CPU_SET(cpu, &two);
                    ++kept;
                }
            sched_setaffinity(0, sizeof two, &two);
            setenv("LP_NUM_THREADS", std::to_string(renderCores).c_str(), 0);
        }
        // The last argument 0 keeps a value already set in the environment, so a caller can still
        // choose other drivers.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("ALSOFT_DRIVERS", "null", 0);
        // Failures leave through _exit, so the child neither runs the parent's exit handlers nor
        // flushes its copied stdio buffers. The non-zero codes turn into `ok == false`.
        if (std::freopen("/dev/null", "w", stdout) == nullptr ||
            std::freopen("/dev/null", "w", stderr) == nullptr)
            ::_exit(126);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    if (child < 0) return out;
    int status = 0;
    // wait4 reports the usage of this one child. RUSAGE_CHILDREN would give the largest peak of
    // all children reaped so far, mixing one benchmark's memory into the next.
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    out.seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    out.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
    out.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::error_code ec;
    fs::remove_all(data, ec);
    return out;
}

void BM_ProcessStartupToFirstFrame(benchmark::State& state) {
    double peak = 0;
    std::vector<double> samples;
    for (auto _ : state) {
        const Outcome o = runGame({"--headless", "--frames", "1"}, false);
        if (!o.ok) {
            state.SkipWithError("the game did not run");
            return;
        }
        samples.push_back(o.seconds);
        state.SetIterationTime(o.seconds);
        // Memory is reported as the worst of the ten runs, while time is reported as their median.
        peak = std::max(peak, o.peakMegabytes);
    }
    state.counters["median_ms"] = benchsupport::median(samples) * 1e3;
    state.counters["peak_rss_mb"] = peak;
}
BENCHMARK(BM_ProcessStartupToFirstFrame)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_ProcessHeadlessRun(benchmark::State& state) {
    // Declared outside the loop because the counters below read the outcome after it. A failed run
    // returns first, so the division by `o.seconds` sees a finished run.
    Outcome o;
    for (auto _ : state) {
        o = runGame({"--headless", "--launch", "--autoplay", "--seed", "7", "--frames",
                     std::to_string(headlessFrames)},
                    false);
        if (!o.ok) {
            state.SkipWithError("the game did not run");
            return;
        }
        state.SetIterationTime(o.seconds);
    }
    state.counters["game_seconds"] = static_cast<double>(headlessFrames) / 60.0;
    // 60000 frames / 60 is 1000 s of game time; a run of 4 s gives 250. Start-up and shutdown
    // count in the wall time.
    state.counters["game_per_wall"] = static_cast<double>(headlessFrames) / 60.0 / o.seconds;
    state.counters["peak_rss_mb"] = o.peakMegabytes;
}
BENCHMARK(BM_ProcessHeadlessRun)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ProcessOffscreenRun(benchmark::State& state) {
    Outcome o;
    for (auto _ : state) {
        o = runGame({"--offscreen", "--size", "1080x1920", "--launch", "--seed", "7", "--frames", "60"},
                    true);
        if (!o.ok) {
            state.SkipWithError("the game could not render offscreen");
            return;
        }
        state.SetIterationTime(o.seconds);
    }
    state.counters["peak_rss_mb"] = o.peakMegabytes;
}
BENCHMARK(BM_ProcessOffscreenRun)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
