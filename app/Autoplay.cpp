#include "app/Autoplay.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/pickups/PowerupScriptCS.h"
#include "game/pickups/PowerupsMainControllerCS.h"
#include "game/run/InGameScriptCS.h"
#include "game/runner/ControllerScriptCS.h"
#include "game/track/CheckPointsMainCS.h"
#include "game/track/ElementsGeneratorCS.h"
#include "game/track/PitsMainControllerCS.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lanechase {

namespace {

constexpr float kLaneShift = 15; // elements stand this far beside the centre line per lane
constexpr float kHorizon = 420;  // how far ahead the road is read
constexpr float kBehind = 12;    // a threat still matters until it is this far behind the rider
constexpr float kRiderHalf = 6;  // half the rider's length along the road
constexpr float kClear = std::numeric_limits<float>::max();
constexpr float kDuckTop = 5;  // an obstacle whose underside is higher than this is ducked under
constexpr float kJumpTop = 10; // one whose top is lower than this is jumped over
constexpr float kPickupReach = 260;
constexpr int kMaxThreats = 256;
constexpr int kMaxPits = 16;
constexpr float kGhostSpare = 1.0f; // seconds of Ghost left for it still to carry the rider through

} // namespace

Autoplay::Autoplay(engine::Engine& engine) : e_(engine) {
    threats_.reserve(kMaxThreats);
    pits_.reserve(kMaxPits);
}

bool Autoplay::bind() {
    player_ = e_.scene().find("Player");
    runner_ = player_ ? player_->getComponent<ControllerScriptCS>() : nullptr;
    path_ = player_ ? player_->getComponent<CheckPointsMainCS>() : nullptr;
    return runner_ && path_ && !path_->CPPositions.empty();
}

void Autoplay::apply() {
    engine::Input& input = e_.input();
    const auto& screen = e_.app().screen;
    const glm::vec2 centre(static_cast<float>(screen.width) * 0.5f, static_cast<float>(screen.height) * 0.5f);
    const glm::vec2 stroke = stroke_ * (static_cast<float>(screen.width) / 5.0f);
    // A stroke takes three frames, as a quick finger: down, half-way, lifted at its end.
    if (strokeStep_ == 0) {
        input.pointerDown(centre);
        strokeStep_ = 1;
        return;
    }
    if (strokeStep_ == 1) {
        input.pointerMove(centre + stroke * 0.5f);
        strokeStep_ = 2;
        return;
    }
    if (strokeStep_ == 2) {
        input.pointerMove(centre + stroke);
        input.pointerUp(centre + stroke);
        strokeStep_ = -1;
        return;
    }
    if (cooldown_ > 0) {
        --cooldown_;
        return;
    }
    const Move move = decide();
    if (move != Move::None) startStroke(move);
}

void Autoplay::startStroke(Move move) {
    switch (move) {
    case Move::Left:
        stroke_ = {-1, 0};
        break;
    case Move::Right:
        stroke_ = {1, 0};
        break;
    case Move::Jump:
        stroke_ = {0, 1};
        break;
    case Move::Duck:
        stroke_ = {0, -1};
        break;
    case Move::None:
        return;
    }
    strokeStep_ = 0;
    cooldown_ = 2;
    ++strokes_;
}

float Autoplay::centreZ(float x) const {
    // Both tables hold the mirrored end points first and last: the curve is between them.
    for (const std::vector<glm::vec3>* table : {&path_->CPPositions, &path_->NextCPPositions}) {
        const std::size_t n = table->size();
        for (std::size_t i = 1; i + 2 < n; ++i) {
            const glm::vec3& a = (*table)[i];
            const glm::vec3& b = (*table)[i + 1];
            if (x >= a.x && x <= b.x && b.x > a.x) return a.z + (b.z - a.z) * (x - a.x) / (b.x - a.x);
        }
    }
    return path_->Current_MidPoint.y;
}

int Autoplay::laneOf(const glm::vec3& p) const {
    // The rider's right-hand lane (+1) lies towards world -z.
    const float lateral = centreZ(p.x) - p.z;
    return std::clamp(static_cast<int>(std::lround(lateral / kLaneShift)), -1, 1);
}

void Autoplay::addObstacle(engine::GameObject& obstacle, bool allLanes) {
    const auto* collider = obstacle.getComponent<engine::Collider>();
    if (!collider || !collider->enabled()) return;
    const engine::Bounds box = collider->bounds();
    if (box.isEmpty() || box.max.x < rider_.x - kBehind || box.min.x > rider_.x + kHorizon) return;
    if (threats_.size() >= kMaxThreats) return;
    const float ground = obstacle.transform().position().y;
    Threat t;
    t.nearX = box.min.x;
    t.farX = box.max.x;
    t.lane = laneOf(obstacle.transform().position());
    t.allLanes = allLanes;
    if (box.min.y - ground > kDuckTop)
        t.pass = Pass::Duck;
    else if (box.max.y - ground < kJumpTop)
        t.pass = Pass::Jump;
    else
        t.pass = Pass::Dodge;
    threats_.push_back(t);
}

void Autoplay::addPits() {
    pits_.clear();
    e_.scene().findAllWithTag("dig", pits_);
    for (engine::GameObject* pit : pits_) {
        const auto* collider = pit->getComponent<engine::Collider>();
        if (!collider || threats_.size() >= kMaxThreats) continue;
        const engine::Bounds box = collider->bounds();
        if (box.isEmpty() || box.max.x < rider_.x - kBehind || box.min.x > rider_.x + kHorizon) continue;
        threats_.push_back({box.min.x, box.max.x, 0, true, Pass::Jump});
    }
}

void Autoplay::look() {
    threats_.clear();
    pickupsAhead_.fill(0);
    auto* elements = player_->getComponent<ElementsGeneratorCS>();
    if (elements) {
        for (const Element& element : elements->elements) {
            for (engine::Transform* t : element.tTemplateHandle) {
                engine::GameObject& o = t->gameObject();
                if (!o.activeInHierarchy()) continue;
                const glm::vec3 p = t->position();
                if (p.x < rider_.x - kBehind || p.x > rider_.x + kHorizon) continue;
                switch (element.elementType) {
                case ElementType::SingleLaneObstacle:
                    addObstacle(o, false);
                    break;
                case ElementType::MultiLaneObstacle:
                    addObstacle(o, true);
                    break;
                case ElementType::Currency:
                case ElementType::Powerup: {
                    const auto* pickup = o.getComponent<PowerupScriptCS>();
                    if (pickup && pickup->PUState == 0 && p.x > rider_.x && p.x < rider_.x + kPickupReach)
                        pickupsAhead_[static_cast<std::size_t>(laneOf(p) + 1)] +=
                            element.elementType == ElementType::Powerup ? 5.0f : 1.0f;
                    break;
                }
                case ElementType::Null:
                    break;
                }
            }
        }
    }
    addPits();
}

const Autoplay::Threat* Autoplay::firstInLane(int lane) const {
    const Threat* first = nullptr;
    for (const Threat& t : threats_)
        if ((t.allLanes || t.lane == lane) && t.farX > rider_.x - kRiderHalf &&
            (!first || t.nearX < first->nearX))
            first = &t;
    return first;
}

float Autoplay::clearAhead(int lane) const {
    // Threats common to every lane are met wherever the rider is: only the lane's own count here.
    float nearest = kClear;
    for (const Threat& t : threats_)
        if (!t.allLanes && t.lane == lane && t.farX > rider_.x - kRiderHalf)
            nearest = std::min(nearest, t.nearX - rider_.x);
    return nearest;
}

Autoplay::Move Autoplay::pickLane(int lane, float horizon) const {
    // The neighbour lane that stays clear longest, and only if it is clear beyond the horizon given.
    Move best = Move::None;
    float bestClear = horizon;
    for (int step : {-1, 1}) {
        const int to = lane + step;
        if (to < -1 || to > 1) continue;
        // Moving over, the rider is beside the current lane's threat while it passes: the new lane
        // must be clear from here on.
        const float clear = clearAhead(to);
        if (clear > bestClear) {
            bestClear = clear;
            best = step < 0 ? Move::Left : Move::Right;
        }
    }
    return best;
}

float Autoplay::takeOffDistance(const Threat& t, float speed) {
    // A long gap (a pit) is jumped late so the landing is beyond it; a low bar earlier, so the
    // rider is over it near the top of the flight.
    return t.farX - t.nearX > 40 ? speed * 0.16f : speed * 0.22f;
}

Autoplay::Move Autoplay::decide() {
    if (!bind()) return Move::None;
    auto* run = player_->getComponent<InGameScriptCS>();
    auto* pits = player_->getComponent<PitsMainControllerCS>();
    if (!run || run->isGamePaused() || run->isEnergyZero() || (pits && pits->isFallingInPit()))
        return Move::None;
    rider_ = runner_->tPlayer ? runner_->tPlayer->position() : player_->transform().position();
    // The lane it is in or moving into.
    const int lane = runner_->iLanePosition;
    look();

    // Under a running Ghost nothing on the road can stop the rider.
    if (auto* powerups = player_->getComponent<PowerupsMainControllerCS>();
        powerups && powerups->isPowerupActive(PowerupsMainControllerCS::PowerUps::Ghost)) {
        const auto ghost = static_cast<std::size_t>(PowerupsMainControllerCS::PowerUps::Ghost);
        const float left =
            powerups->fPowerupTotalDuration[ghost] - (e_.time().time - powerups->fPowerupStartTime[ghost]);
        if (left > kGhostSpare) threats_.clear();
    }

    const float speed = std::max(runner_->fCurrentWalkSpeed, 150.0f);
    const Threat* next = firstInLane(lane);
    const float gap = next ? next->nearX - (rider_.x + kRiderHalf) : kClear;

    // Over or under: timed to the threat, and taken even in the middle of a lane change. A threat
    // across the road (a pit, a road-wide barrier) is looked at first: nothing beside it helps.
    if (!runner_->bInAir) {
        const Threat* across = nullptr;
        for (const Threat& t : threats_)
            if (t.allLanes && t.farX > rider_.x - kRiderHalf && (!across || t.nearX < across->nearX))
                across = &t;
        const float acrossGap = across ? across->nearX - (rider_.x + kRiderHalf) : kClear;
        if (across && acrossGap > -kRiderHalf && acrossGap < takeOffDistance(*across, speed))
            return Move::Jump;
        if (next && !next->allLanes && gap > -kRiderHalf) {
            const bool besideIsClear = pickLane(lane, next->farX - rider_.x + kRiderHalf) != Move::None;
            if (next->pass == Pass::Jump && !besideIsClear && gap < takeOffDistance(*next, speed))
                return Move::Jump;
            if (next->pass == Pass::Duck && !runner_->bInDuck && gap < speed * 0.2f && !besideIsClear)
                return Move::Duck;
        }
    }
    const bool changing = std::abs(runner_->fCurrentStrafePosition - static_cast<float>(lane)) > 0.05f;
    if (changing) return Move::None;

    if (next && !next->allLanes && gap < speed * 0.8f) {
        // A lane-only threat is best left beside: the neighbour must be clear until it is passed.
        if (const Move side = pickLane(lane, next->farX - rider_.x + kRiderHalf); side != Move::None)
            return side;
    }
    if (next && gap < speed * 0.8f) return Move::None;

    // Nothing close: drift towards the coins, if that lane is clear for a good while.
    const auto here = static_cast<std::size_t>(lane + 1);
    Move toward = Move::None;
    float bestPickups = pickupsAhead_[here];
    for (int step : {-1, 1}) {
        const int to = lane + step;
        if (to < -1 || to > 1) continue;
        const float value = pickupsAhead_[static_cast<std::size_t>(to + 1)];
        if (value > bestPickups && clearAhead(to) > speed * 1.2f) {
            bestPickups = value;
            toward = step < 0 ? Move::Left : Move::Right;
        }
    }
    if (toward == Move::None && lane != 0 && pickupsAhead_[here] == 0 && clearAhead(0) > speed * 1.2f)
        toward = lane < 0 ? Move::Right : Move::Left; // the middle keeps both ways open
    return toward;
}

} // namespace lanechase
