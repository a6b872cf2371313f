#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace engine {
class Engine;
}

namespace lanechase {

struct MonkeyOptions {
    std::string variant = "3d";
    unsigned seed = 1;
    long events = 10000;           // input events to deliver (a tap is two: down and up)
    std::filesystem::path dataDir; // a fresh settings store lives here; empty: a temporary folder
    std::string record;            // when set, the session is written as a replay file
    // Called after each frame, before the checks (tests plant faults with it to see them caught).
    std::function<void(engine::Engine&, long frame)> afterFrame;
};

struct MonkeyReport {
    unsigned seed = 0;
    long events = 0;   // input events delivered
    long frames = 0;   // frames stepped
    long checks = 0;   // invariant checks made (each frame checks every invariant once)
    long reloads = 0;  // scene reloads the game asked for
    long sessions = 0; // times the game was started (it may quit, and the monkey starts it again)
    int mostPatches = 0;
    int mostEnergy = 0;
    std::map<std::string, long> screenFrames; // frames each screen was showing
    std::string failure;                      // empty when every check held
    long failureFrame = -1;
    bool ok() const { return failure.empty(); }
};

// Seeded random input, as a restless finger and keyboard would make it, fed through the replay
// path into a headless game: taps on what each screen offers and anywhere, strokes, key presses,
// the back key and pause/resume notifications. After every frame it checks that at most three
// patches are out, the energy never exceeds 100, every scene reload leaves as many objects as the
// first load did, and the stored balances change only as the game's rules change them. Stops at
// the first failure; the same seed replays it.
MonkeyReport runMonkey(const MonkeyOptions& options);

} // namespace lanechase
