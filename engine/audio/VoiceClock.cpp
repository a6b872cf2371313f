/*
 * Advances a play position by pitch-scaled time; fmod keeps a loop's overshoot, even across
 * several passes, while a one-shot finishes.
 */
#include "engine/audio/VoiceClock.h"
#include <cmath>

namespace engine {

void VoiceClock::advance(double dtSeconds) {
    if (finished_ || paused_ || dtSeconds <= 0.0) return;
    position_ += dtSeconds * pitch_;
    if (position_ < length_) return;
    if (loop_ && length_ > 0.0) {
        position_ = std::fmod(position_, length_);
        return;
    }
    position_ = 0.0;
    finished_ = true;
}

} // namespace engine
