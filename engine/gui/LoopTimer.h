#pragma once
#include <chrono>

namespace engine {

// Wall-clock cost of the engine's frames and physics ticks, taken at the GUI system's hooks: a
// frame from its frameBegin to its frameEnd, a tick from the end of the previous one (or of the
// frame's start) to its afterFixedUpdate.
class LoopTimer {
public:
    void frameBegin();
    void tickEnd();
    void frameEnd();

    double lastFrameMs() const { return frameMs_; }
    // The mean tick of the last frame that ran any.
    double lastTickMs() const { return tickMs_; }
    int lastFrameTicks() const { return lastFrameTicks_; }

private:
    using Clock = std::chrono::steady_clock;
    static double msSince(Clock::time_point start, Clock::time_point now);

    Clock::time_point frameStart_{};
    Clock::time_point tickStart_{};
    double tickSum_ = 0;
    int ticks_ = 0;
    double frameMs_ = 0;
    double tickMs_ = 0;
    int lastFrameTicks_ = 0;
};

} // namespace engine
