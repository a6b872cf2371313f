#pragma once
#include <array>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace engine {
class Engine;
class GameObject;
} // namespace engine

namespace lanechase {

class CheckPointsMainCS;
class ControllerScriptCS;

// --autoplay: a built-in player. Every frame it reads what is placed ahead of the rider (the
// element generator's pooled obstacles, the pits of the patches on the road, coins and power-ups)
// and answers as a finger would: a stroke of the primary pointer fed into the engine's input, so
// the swipe recognizer and the runner's actions do the rest. It chooses by playing the next second
// and a half ahead in its head, physics tick by physics tick as the runner moves the rider (forward
// speed, lane changes, jumps, ducks and dives), and checking the rider's front probe against every
// obstacle: a stroke is made when waiting any longer would leave no way through.
class Autoplay {
public:
    enum class Move { None, Left, Right, Jump, Duck };

    // Something the front probe must not touch, in world units; heights are above its own ground.
    struct Box {
        glm::vec3 min{0};
        glm::vec3 max{0};
    };

    // The rider as the runner moves it, one physics tick after another.
    struct Rider {
        float distance = 0; // along the road from where the rider is now
        float forward = 0;  // advance along the road per tick
        float strafe = 0;   // lane-change progress, -1 to 1
        int lane = 0;
        float height = 0; // above the running height
        float upward = 0; // vertical speed
        bool inAir = false;
        bool inJump = false;
        bool jumpFlag = false; // takes off at the end of the next tick
        bool dive = false;
        bool queuedJump = false; // a jump waiting for the landing
        int duckTicks = 0;       // ticks the slide still lasts
        bool shrunk = false;     // the probes are at half size
    };

    // How much room the probe is given around every obstacle when a plan is checked.
    struct Margin {
        float along = 0;
        float side = 0;
        float up = 0;
    };

    explicit Autoplay(engine::Engine& engine);

    // Once a frame, before the engine steps: continues the stroke under way or starts the next one.
    void apply();
    // The move the rider should make now, from what lies ahead.
    Move decide();
    int strokes() const { return strokes_; }

    // The obstacles last looked at on the road ahead of the rider.
    const std::vector<Box>& obstacles() const { return boxes_; }

private:
    bool bind();
    void look();
    void addObstacle(engine::GameObject& obstacle);
    void addPits();
    void samplePath();
    Rider riderNow() const;
    // The centre line's z at world x, from the path tables of the current and next patch.
    float centreZ(float x) const;
    int laneOf(const glm::vec3& p) const;

    // One physics tick of the runner's motion.
    void step(Rider& r) const;
    // Applies a stroke's command as the runner would; false when it would change nothing.
    bool command(Rider& r, Move move) const;
    bool hits(const Rider& r, int tick, const Margin& m) const;
    // The first tick at which the rider from `r` (at `tick`) meets something, with up to `moves`
    // more strokes, none before `earliest`; the horizon when it gets through.
    int survive(const Rider& r, int tick, int moves, int earliest, const Margin& m);
    // survive() for the stroke `move` made now.
    int tryMove(Move move, const Margin& m);
    Move pickupMove(const std::array<int, 5>& safe) const;
    void startStroke(Move move);

    engine::Engine& e_;
    engine::GameObject* player_ = nullptr;
    ControllerScriptCS* runner_ = nullptr;
    CheckPointsMainCS* path_ = nullptr;
    glm::vec3 rider_{0};
    float ground_ = 0; // the height of the ground under the rider
    // The front probe: its place beside the rider, its half size and centre at full size.
    glm::vec3 probeOffset_{0};
    glm::vec3 probeHalf_{0};
    glm::vec3 probeCentre_{0};
    float walkSpeed_ = 0;    // the runner's walk speed now
    float duckStarted_ = -1; // game time of the last duck stroke
    int ghostTicks_ = 0;     // ticks for which nothing on the road can stop the rider
    int budget_ = 0;         // ticks the search may still play this frame
    std::vector<Box> boxes_;
    std::vector<engine::GameObject*> pits_;
    // The road ahead every few units: centre (x, z), and the unit side and heading vectors.
    std::vector<glm::vec2> centre_;
    std::vector<glm::vec2> side_;
    std::vector<glm::vec2> heading_;
    std::array<float, 3> pickupsAhead_{}; // coins and power-ups within reach, per lane -1, 0, 1
    // The stroke under way: its direction and its next frame (1 moved and lifted, 2 acted on).
    glm::vec2 stroke_{0};
    int strokeStep_ = -1;
    int strokes_ = 0;
};

} // namespace lanechase
