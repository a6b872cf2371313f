#pragma once
#include "engine/input/Input.h"

#include <cstdio>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Engine;
class GameObject;
} // namespace engine

namespace lanechase {

// One line of a replay file: FRAME EVENT ARGS.
struct ReplayEvent {
    enum class Type { Down, Move, Up, Key, KeyDown, KeyUp, Tilt, Pause, Resume, Quit, Tap, Swipe };
    long frame = 0;
    Type type = Type::Down;
    glm::vec2 point{0};
    engine::Key key = engine::Key::W;
    float tilt = 0;
    std::string path;   // tap
    glm::vec2 swipe{0}; // swipe direction (screen axes, y up)
    int line = 0;
};

// Throws engine::ContentError naming the file and line for anything it cannot read.
std::vector<ReplayEvent> parseReplay(const std::filesystem::path& file);
std::vector<ReplayEvent> parseReplayText(std::string_view text, const std::string& fileName);

// Writes what a person did, in the replay format, so the session can be replayed.
class Recorder {
public:
    bool open(const std::string& path);
    void pointer(long frame, const char* what, glm::vec2 p);
    void key(long frame, const char* what, engine::Key k);
    void tilt(long frame, float x);
    void simple(long frame, const char* what);
    ~Recorder();

private:
    std::FILE* file_ = nullptr;
};

// Feeds replay events into the engine at their frames. Taps and swipes expand into pointer
// strokes over the following frames.
class ReplayPlayer {
public:
    // Where the camera that draws the object sees it, in screen pixels; empty when none does.
    using ScreenPointOf = std::function<std::optional<glm::vec2>(engine::GameObject&)>;

    ReplayPlayer(std::vector<ReplayEvent> events, std::string fileName, ScreenPointOf screenPointOf);
    // Applies everything due at this frame. Throws ContentError when a tap cannot be resolved.
    void apply(long frame, engine::Engine& engine, Recorder* recorder);
    bool finished() const { return next_ >= events_.size() && queued_.empty(); }

private:
    void deliver(const ReplayEvent& e, engine::Engine& engine, Recorder* recorder);

    std::vector<ReplayEvent> events_;
    std::string fileName_;
    ScreenPointOf screenPointOf_;
    std::size_t next_ = 0;
    std::deque<ReplayEvent> queued_; // expanded low-level events, in frame order
};

} // namespace lanechase
