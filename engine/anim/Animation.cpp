/*
 * Plays, fades and blends named clips on a game object. Each update passes the frame time to
 * advance, which moves times and weights, starts queued clips that are due, stops faded ones and
 * has sample write the blended pose. states_ runs parallel to clips by index, so calls that change
 * a state size it first through ensureStates, often by way of resolve. Play, fade and stop calls
 * only change states_ and queue_; the pose follows at the next sample.
 */
#include "engine/anim/Animation.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kWeightSnap = 1e-5f; // a fade this close to its target has arrived

bool wraps(WrapMode m) {
    return m == WrapMode::Loop || m == WrapMode::PingPong;
}
} // namespace

// Playback states, the queue and the pose binding are left out: bound_ points into the original's
// clips, so the copy must bind its own.
Animation::Animation(const Animation& o)
    : Component(o), clips(o.clips), playAutomatically(o.playAutomatically), defaultClip(o.defaultClip) {}

void Animation::ClipState::reflect(Fields& f) {
    f("time", time);
    f("speed", speed);
    f("weight", weight);
    f("playing", playing);
}

void Animation::reflect(Fields& f) {
    f("clips", clips);
    f("playAutomatically", playAutomatically);
    f("defaultClip", defaultClip);
    f("clipStates", states_, Access::Private);
}

void Animation::start() {
    // A clip that something else already started is left running.
    if (!playAutomatically || isPlaying() || clips.empty()) return;
    play(defaultClip.empty() ? std::string_view(clips.front().name) : std::string_view(defaultClip));
}

void Animation::update() {
    advance(engine().time().deltaTime);
}

int Animation::indexOf(std::string_view name) const {
    for (std::size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == name) return static_cast<int>(i);
    return -1;
}

int Animation::resolve(std::string_view name) {
    ensureStates();
    const int i = indexOf(name);
    // Each unknown name is logged once, so a call repeated every frame doesn't flood the log.
    if (i < 0 && std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
        warned_.emplace_back(name);
        debugLog("Animation on " + (hasOwner() ? gameObject().path() : std::string("?")) +
                 ": no clip named \"" + std::string(name) + "\"");
    }
    return i;
}

const Animation::ClipState* Animation::stateOf(std::string_view name) const {
    const int i = indexOf(name);
    // A const query can't resize states_, so a clip added since the last ensureStates may have no
    // state yet.
    if (i < 0 || static_cast<std::size_t>(i) >= states_.size()) return nullptr;
    return &states_[static_cast<std::size_t>(i)];
}

void Animation::ensureStates() {
    if (states_.size() != clips.size()) states_.resize(clips.size());
}

bool Animation::pastEnd(std::size_t i) const {
    const ClipState& s = states_[i];
    // A clip played backwards ends at 0, so with speed -1 and time 0 it is already past its end.
    return s.speed >= 0 ? s.time >= clips[i].duration() : s.time <= 0;
}

// A clip that plays on at full strength holds the queue until it ends or finishes a cycle.
bool Animation::blocksQueue(std::size_t i) const {
    const ClipState& s = states_[i];
    // A clip that is fading out doesn't hold the queue.
    if (!s.playing || s.targetWeight <= 0) return false;
    // advance clears cycleEnded when it finishes, so a looping clip lets the queue through only
    // during the advance that crosses a cycle boundary.
    return wraps(clips[i].wrapMode) ? !s.cycleEnded : !pastEnd(i);
}

// A clip started here usually blocks the next round, so later entries wait. One already past its
// end, such as a play-once clip of zero length, doesn't block, and the next entry follows at once.
void Animation::startDueQueued() {
    while (!queue_.empty()) {
        for (std::size_t i = 0; i < states_.size(); ++i)
            if (blocksQueue(i)) return;
        const Queued q = queue_.front();
        queue_.erase(queue_.begin());
        if (static_cast<std::size_t>(q.clip) >= states_.size()) continue; // its clip was removed
        if (q.fadeLength > 0)
            crossFadeIndex(q.clip, q.fadeLength);
        else
            playIndex(q.clip);
    }
}

void Animation::advance(float dt) {
    ensureStates();
    for (std::size_t i = 0; i < states_.size(); ++i) {
        ClipState& s = states_[i];
        if (!s.playing) continue;
        const float length = clips[i].duration();
        const float before = s.time;
        // Time runs on without wrapping; sample maps it into the clip.
        s.time += dt * s.speed;
        if (wraps(clips[i].wrapMode)) {
            const float cycle = clips[i].wrapMode == WrapMode::PingPong ? 2 * length : length;
            // A cycle ends when the whole-cycle count changes, in either direction. With a
            // 2-second loop, going from 1.9 to 2.1 takes the floor from 0 to 1. A zero-length clip
            // ends a cycle on every advance, and testing that first avoids dividing by zero.
            s.cycleEnded = cycle <= 0 || std::floor(before / cycle) != std::floor(s.time / cycle);
        }
        if (s.weight != s.targetWeight) {
            const float step = s.fadeRate * dt;
            // min and max keep a long frame from carrying the weight beyond its target.
            s.weight = s.weight < s.targetWeight ? std::min(s.targetWeight, s.weight + step)
                                                 : std::max(s.targetWeight, s.weight - step);
            if (std::abs(s.weight - s.targetWeight) < kWeightSnap) s.weight = s.targetWeight;
        }
    }
    // Runs before sample so that a clip taking over is already in this frame's pose, leaving no
    // gap after the one that ended.
    startDueQueued();
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].playing && states_[i].targetWeight <= 0 && states_[i].weight <= 0) stopIndex(i);
    sample();
    // A clip that plays once stops after its last pose is written; while it fades out it holds that
    // pose until it has faded.
    for (std::size_t i = 0; i < states_.size(); ++i) {
        ClipState& s = states_[i];
        if (s.playing && clips[i].wrapMode == WrapMode::Once && s.targetWeight > 0 && pastEnd(i))
            stopIndex(i);
        s.cycleEnded = false;
    }
}

void Animation::sample() {
    ensureStates();
    if (!hasOwner()) return;
    // The pose holds pointers to the clips, so a changed clip count means binding again. Missing
    // parts are logged at binding, not at every sample.
    if (!pose_.bound() || pose_.clipCount() != clips.size()) {
        bound_.clear();
        for (const AnimationClip& c : clips) bound_.push_back(&c);
        std::vector<std::string> missing;
        pose_.bind(transform(), bound_, missing);
        for (const std::string& path : missing)
            debugLog("Animation on " + gameObject().path() + ": no part \"" + path + "\" to animate");
    }
    pose_.begin();
    for (std::size_t i = 0; i < states_.size(); ++i) {
        const ClipState& s = states_[i];
        if (!s.playing || s.weight <= 0) continue;
        pose_.add(i, wrapTime(clips[i].wrapMode, s.time, clips[i].duration()), s.weight);
    }
    pose_.apply();
}

// Takes over at full weight at once and resets the other playing clips. The clip's own time is
// kept, so playing one that is already running carries on instead of restarting.
void Animation::playIndex(int index) {
    const std::size_t n = static_cast<std::size_t>(index);
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (i != n && states_[i].playing) stopIndex(i);
    ClipState& s = states_[n];
    s.playing = true;
    s.weight = s.targetWeight = 1;
    s.fadeRate = 0;
}

void Animation::crossFadeIndex(int index, float fadeLength) {
    if (fadeLength <= 0) {
        playIndex(index);
        return;
    }
    const std::size_t n = static_cast<std::size_t>(index);
    for (std::size_t i = 0; i < states_.size(); ++i) {
        ClipState& s = states_[i];
        if (i == n || !s.playing) continue;
        s.targetWeight = 0;
        // The rate comes from the current weight, so every outgoing clip reaches 0 together:
        // weight 0.6 over 0.3 seconds falls by 2 per second.
        s.fadeRate = s.weight / fadeLength;
    }
    ClipState& s = states_[n];
    // A clip already playing, perhaps halfway through fading out, rises from its present weight
    // instead of jumping to 0. From 0.25 over 0.5 seconds the rate is 1.5 per second.
    if (!s.playing) {
        s.playing = true;
        s.weight = 0;
    }
    s.targetWeight = 1;
    s.fadeRate = (1 - s.weight) / fadeLength;
}

// Stopping also rewinds, so the next play begins at time 0 unless setTime moves it first.
void Animation::stopIndex(std::size_t i) {
    ClipState& s = states_[i];
    s.playing = false;
    s.time = 0;
    s.weight = s.targetWeight = 0;
    s.fadeRate = 0;
    s.cycleEnded = false;
}

bool Animation::play(std::string_view name) {
    const int i = resolve(name);
    if (i < 0) return false;
    playIndex(i);
    return true;
}

void Animation::crossFade(std::string_view name, float fadeLength) {
    const int i = resolve(name);
    if (i >= 0) crossFadeIndex(i, fadeLength);
}

void Animation::playQueued(std::string_view name) {
    const int i = resolve(name);
    if (i < 0) return;
    queue_.push_back(Queued{i, 0});
    // Starts the clip right away when nothing holds the queue.
    startDueQueued();
}

void Animation::crossFadeQueued(std::string_view name, float fadeLength) {
    const int i = resolve(name);
    if (i < 0) return;
    // A negative fade becomes 0, which startDueQueued treats as a plain play.
    queue_.push_back(Queued{i, std::max(0.0f, fadeLength)});
    startDueQueued();
}

void Animation::stop() {
    ensureStates();
    for (std::size_t i = 0; i < states_.size(); ++i) stopIndex(i);
    queue_.clear();
}

void Animation::stop(std::string_view name) {
    const int i = resolve(name);
    if (i < 0) return;
    stopIndex(static_cast<std::size_t>(i));
    // Queued entries for this clip go too, or it would start again later. Entries for other clips
    // stay and may start at the next advance.
    std::erase_if(queue_, [i](const Queued& q) { return q.clip == i; });
}

void Animation::rewind(std::string_view name) {
    const int i = resolve(name);
    if (i >= 0) states_[static_cast<std::size_t>(i)].time = 0;
}

void Animation::rewind() {
    ensureStates();
    for (ClipState& s : states_) s.time = 0;
}

bool Animation::isPlaying(std::string_view name) const {
    const ClipState* s = stateOf(name);
    return s && s->playing;
}

bool Animation::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const ClipState& s) { return s.playing; });
}

void Animation::setSpeed(std::string_view name, float speed) {
    const int i = resolve(name);
    if (i >= 0) states_[static_cast<std::size_t>(i)].speed = speed;
}

// Queries don't log unknown names; here they get the neutral speed 1.
float Animation::speed(std::string_view name) const {
    const ClipState* s = stateOf(name);
    return s ? s->speed : 1.0f;
}

void Animation::setTime(std::string_view name, float seconds) {
    const int i = resolve(name);
    if (i >= 0) states_[static_cast<std::size_t>(i)].time = seconds;
}

float Animation::time(std::string_view name) const {
    const ClipState* s = stateOf(name);
    return s ? s->time : 0.0f;
}

// Not wrapped to 0..1: a 2-second loop at time 5 gives 2.5, so the whole part counts finished
// cycles. Clips without length give 0.
float Animation::normalizedTime(std::string_view name) const {
    const ClipState* s = stateOf(name);
    if (!s) return 0;
    const float length = clips[static_cast<std::size_t>(indexOf(name))].duration();
    return length > 0 ? s->time / length : 0.0f;
}

float Animation::weight(std::string_view name) const {
    const ClipState* s = stateOf(name);
    return s ? s->weight : 0.0f;
}

// The pointer refers into clips, so it is good only until that vector is changed.
const AnimationClip* Animation::findClip(std::string_view name) const {
    const int i = indexOf(name);
    return i < 0 ? nullptr : &clips[static_cast<std::size_t>(i)];
}

} // namespace engine
