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
// element generator's pooled obstacles with their kind, lane and distance, coins and power-ups, and
// the pits of the patches on the road) and answers as a finger would: a stroke of the primary
// pointer fed into the engine's input, so the swipe recognizer and the runner's actions do the rest.
class Autoplay {
public:
    enum class Move { None, Left, Right, Jump, Duck };
    // How the rider gets past a threat: over it, under it, or only beside it.
    enum class Pass { Jump, Duck, Dodge };

    // What stands in the way: from `nearX` to `farX` along the road, in one lane or across all.
    struct Threat {
        float nearX = 0;
        float farX = 0;
        int lane = 0;
        bool allLanes = false;
        Pass pass = Pass::Dodge;
    };

    explicit Autoplay(engine::Engine& engine);

    // Once a frame, before the engine steps: continues the stroke under way or starts the next one.
    void apply();
    // The move the rider should make now, from what lies ahead.
    Move decide();
    int strokes() const { return strokes_; }

    // The threats and pickups last looked at (the road ahead of the rider).
    const std::vector<Threat>& threats() const { return threats_; }

private:
    bool bind();
    void look();
    void addObstacle(engine::GameObject& obstacle, bool allLanes);
    void addPits();
    // The centre line's z at world x, from the path tables of the current and next patch.
    float centreZ(float x) const;
    int laneOf(const glm::vec3& p) const;
    // Distance from the rider to the first threat in `lane` a lane change cannot avoid there, or a
    // large value when the lane is clear.
    float clearAhead(int lane) const;
    const Threat* firstInLane(int lane) const;
    Move pickLane(int lane, float horizon) const;
    static float takeOffDistance(const Threat& t, float speed);
    void startStroke(Move move);

    engine::Engine& e_;
    engine::GameObject* player_ = nullptr;
    ControllerScriptCS* runner_ = nullptr;
    CheckPointsMainCS* path_ = nullptr;
    glm::vec3 rider_{0};
    std::vector<Threat> threats_;
    std::array<float, 3> pickupsAhead_{}; // coins and power-ups within reach, per lane -1, 0, 1
    std::vector<engine::GameObject*> pits_;
    // The stroke under way: the direction and the frame of it (0 down, 1 move, 2 up).
    glm::vec2 stroke_{0};
    int strokeStep_ = -1;
    int cooldown_ = 0;
    int strokes_ = 0;
};

} // namespace lanechase
