#pragma once
#include <cstdint>

namespace engine {

// Game time is scaled by timeScale; the unscaled clock is the frame delta as it came in.
// Inside a physics tick deltaTime answers the fixed step, as components expect.
struct Time {
    float time = 0;      // scaled game time at the current step
    float deltaTime = 0; // scaled frame delta, or fixedDeltaTime inside a physics tick
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    float unscaledTime = 0;
    float unscaledDeltaTime = 0;
    float realtimeSinceStartup = 0;
    std::int64_t frameCount = 0;
    std::int64_t fixedTickCount = 0;
    int maxTicksPerFrame = 8; // a slow frame must not run dozens of ticks and fall further behind
    bool inFixedStep = false;
};

} // namespace engine
