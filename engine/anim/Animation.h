#pragma once
#include "engine/anim/AnimationClip.h"
#include "engine/anim/RigPose.h"
#include "engine/core/Component.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The clip player of a rig (the object it sits on and its children): plays, cross-fades and queues
// the named clips of `clips` and writes their blended pose onto the rig's parts in the frame tick.
// Disabled, it holds the pose and its clips do not advance.
class Animation : public Component {
    ENGINE_COMPONENT(Animation)
public:
    Animation() = default;
    // Copies the clips and settings; the copy's playback starts afresh on its own rig.
    Animation(const Animation& o);

    std::vector<AnimationClip> clips;
    bool playAutomatically = true; // at start, play defaultClip unless something already plays
    std::string defaultClip;       // empty: the first clip

    void reflect(Fields& f) override;
    void start() override;
    void update() override;

    // Plays the clip at full weight and stops every other one. A clip that already plays goes on
    // from where it is; a stopped one starts from its beginning. False for an unknown name.
    bool play(std::string_view name);
    // Fades the clip in to full weight and every other playing clip out to nothing, over
    // fadeLength seconds; a clip that has faded out stops.
    void crossFade(std::string_view name, float fadeLength = 0.3f);
    // As play and crossFade, once every clip playing now has ended (a looping clip: its current
    // cycle). With nothing playing they start at once.
    void playQueued(std::string_view name);
    void crossFadeQueued(std::string_view name, float fadeLength = 0.3f);

    void stop(); // stops and rewinds every clip and drops the queue
    void stop(std::string_view name);
    void rewind(std::string_view name);
    void rewind();

    bool isPlaying(std::string_view name) const;
    bool isPlaying() const; // any clip
    void setSpeed(std::string_view name, float speed);
    float speed(std::string_view name) const;
    void setTime(std::string_view name, float seconds);
    float time(std::string_view name) const; // seconds since the clip started, times its speed
    float normalizedTime(std::string_view name) const;
    float weight(std::string_view name) const;

    // Writes the pose of the playing clips now, without advancing them.
    void sample();
    const AnimationClip* findClip(std::string_view name) const;

private:
    struct ClipState {
        float time = 0;
        float speed = 1;
        float weight = 0;
        float targetWeight = 0;
        float fadeRate = 0; // weight per second towards targetWeight
        bool playing = false;
        bool cycleEnded = false; // a looping clip finished a cycle in this frame tick
        void reflect(Fields& f);
    };
    struct Queued {
        int clip = -1;
        float fadeLength = 0; // 0: play
    };

    int indexOf(std::string_view name) const;
    int resolve(std::string_view name); // the index, or -1 with one log line per unknown name
    const ClipState* stateOf(std::string_view name) const;
    void ensureStates();
    void advance(float dt);
    bool blocksQueue(std::size_t i) const;
    void startDueQueued();
    void playIndex(int i);
    void crossFadeIndex(int i, float fadeLength);
    void stopIndex(std::size_t i);
    bool pastEnd(std::size_t i) const;

    std::vector<ClipState> states_; // one per clip, same order
    std::vector<Queued> queue_;
    std::vector<const AnimationClip*> bound_;
    RigPose pose_;
    std::vector<std::string> warned_; // unknown names already reported
};

} // namespace engine
