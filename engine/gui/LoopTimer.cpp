/*
 * Times a frame as back-to-back spans: frameBegin zeroes the running sum, tickEnd closes one span
 * and opens the next at the same instant, and frameEnd publishes the results.
 */
#include "engine/gui/LoopTimer.h"

namespace engine {

double LoopTimer::msSince(Clock::time_point start, Clock::time_point now) {
    return std::chrono::duration<double, std::milli>(now - start).count();
}

void LoopTimer::frameBegin() {
    frameStart_ = Clock::now();
    tickStart_ = frameStart_;
    tickSum_ = 0;
    ticks_ = 0;
}

void LoopTimer::tickEnd() {
    const Clock::time_point now = Clock::now();
    tickSum_ += msSince(tickStart_, now);
    ++ticks_;
    tickStart_ = now;
}

void LoopTimer::frameEnd() {
    frameMs_ = msSince(frameStart_, Clock::now());
    lastFrameTicks_ = ticks_;
    // A frame without ticks keeps the older mean instead of dividing by zero.
    if (ticks_ > 0) tickMs_ = tickSum_ / ticks_;
}

} // namespace engine
