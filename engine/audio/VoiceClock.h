#pragma once

namespace engine {

// Where a voice is within its clip, advanced only by the frame deltas it is given, so whether it is
// still sounding is exact and the same with or without a sound device.
class VoiceClock {
public:
    VoiceClock() = default;
    // An empty clip has nothing to play, looped or not.
    VoiceClock(double clipLength, float pitch, bool loop)
        : length_(clipLength), loop_(loop), finished_(clipLength <= 0.0) {
        setPitch(pitch);
    }

    // Clip seconds move by dt * pitch; a one-shot ends on reaching the clip's end, a loop wraps.
    void advance(double dtSeconds);

    // Negative pitches count as 0: the voice holds still and never ends.
    void setPitch(float pitch) { pitch_ = pitch > 0.0f ? pitch : 0.0f; }
    // A loop switched off plays on to the clip's end.
    void setLoop(bool loop) { loop_ = loop; }
    void setPaused(bool paused) { paused_ = paused; }

    bool finished() const { return finished_; }
    bool paused() const { return paused_; }
    double position() const { return position_; } // seconds into the clip

private:
    double length_ = 0.0;
    double position_ = 0.0;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool paused_ = false;
    bool finished_ = false;
};

} // namespace engine
