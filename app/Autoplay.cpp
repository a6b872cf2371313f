#include "app/Autoplay.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "game/pickups/PowerupScriptCS.h"
#include "game/pickups/PowerupsMainControllerCS.h"
#include "game/run/InGameScriptCS.h"
#include "game/runner/ControllerScriptCS.h"
#include "game/track/CheckPointsMainCS.h"
#include "game/track/ElementsGeneratorCS.h"
#include "game/track/PitsMainControllerCS.h"

#include <algorithm>
#include <cmath>

namespace lanechase {

namespace {

constexpr float kLaneShift = 15; // elements stand this far beside the centre line per lane
constexpr float kReach = 640;    // how far ahead the road is read
constexpr float kBehind = 12;    // an obstacle still matters until it is this far behind the rider
constexpr float kSampleStep = 4; // the road ahead is sampled this often
constexpr int kSamples = static_cast<int>(kReach / kSampleStep) + 2;
constexpr float kPickupReach = 260;
constexpr int kMaxBoxes = 256;
constexpr int kMaxPits = 16;

// The runner's motion, as game/runner moves the rider.
constexpr float kGravity = 550;
constexpr float kDiveGravity = 2000;
constexpr float kJumpHeightScale = 1.4f; // a jump rises by its speed over this
constexpr float kRunHeight = 0.6f;       // the rider runs this far above the ground
constexpr float kLaneWidth = 25;         // lane-change progress to sideways units
constexpr float kLaneLimit = 20;         // the outer lanes are this far beside the centre line
constexpr float kDuckSeconds = 0.5f;     // the slide clip's length at its playing speed

// Planning.
constexpr int kHorizon = 75; // physics ticks played ahead: a second and a half
// A stroke reaches the runner this many ticks after its first frame, at the soonest and the latest.
constexpr int kEarliest = 2;
constexpr int kLatest = 3;
constexpr int kGap = 3; // ticks between the commands of two strokes
// Plans are checked with room to spare around every obstacle first, and in a tighter fit only when
// nothing else gets through; each pass may play this many ticks in one frame.
struct Pass {
    Autoplay::Margin margin;
    int budget = 0;
};
constexpr std::array<Pass, 2> kPasses{{{{6, 2.5f, 1}, 150000}, {{1.5f, 0.5f, 0.2f}, 150000}}};
constexpr float kGhostSpare = 0.1f; // seconds of Ghost not counted on

constexpr std::array<Autoplay::Move, 5> kMoves{Autoplay::Move::None, Autoplay::Move::Left,
                                               Autoplay::Move::Right, Autoplay::Move::Jump,
                                               Autoplay::Move::Duck};

float lerp(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

} // namespace

Autoplay::Autoplay(engine::Engine& engine) : e_(engine) {
    boxes_.reserve(kMaxBoxes);
    pits_.reserve(kMaxPits);
    centre_.resize(kSamples);
    side_.resize(kSamples);
    heading_.resize(kSamples);
}

bool Autoplay::bind() {
    player_ = e_.scene().find("Player");
    runner_ = player_ ? player_->getComponent<ControllerScriptCS>() : nullptr;
    path_ = player_ ? player_->getComponent<CheckPointsMainCS>() : nullptr;
    return runner_ && path_ && runner_->tPlayer && !path_->CPPositions.empty();
}

void Autoplay::apply() {
    engine::Input& input = e_.input();
    const auto& screen = e_.app().screen;
    const glm::vec2 centre(static_cast<float>(screen.width) * 0.5f, static_cast<float>(screen.height) * 0.5f);
    const glm::vec2 stroke = stroke_ * (static_cast<float>(screen.width) / 5.0f);
    // A stroke takes two frames, as a quick flick: down, then moved to its end and lifted. The
    // runner acts on it in the frame after; only then is the next one chosen.
    if (strokeStep_ == 1) {
        input.pointerMove(centre + stroke);
        input.pointerUp(centre + stroke);
        strokeStep_ = 2;
        return;
    }
    if (strokeStep_ == 2) {
        strokeStep_ = -1;
        return;
    }
    const Move move = decide();
    if (move == Move::None) return;
    startStroke(move);
    input.pointerDown(centre);
    strokeStep_ = 1;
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
        if (!runner_->bInAir) duckStarted_ = e_.time().time;
        break;
    case Move::None:
        return;
    }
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

void Autoplay::addObstacle(engine::GameObject& obstacle) {
    const auto* collider = obstacle.getComponent<engine::Collider>();
    if (!collider || !collider->enabled() || boxes_.size() >= kMaxBoxes) return;
    const engine::Bounds box = collider->bounds();
    if (box.isEmpty() || box.max.x < rider_.x - kBehind || box.min.x > rider_.x + kReach) return;
    // Heights above the ground the obstacle stands on, as the rider's are above its own.
    const float ground = obstacle.transform().position().y;
    boxes_.push_back(
        {{box.min.x, box.min.y - ground, box.min.z}, {box.max.x, box.max.y - ground, box.max.z}});
}

void Autoplay::addPits() {
    pits_.clear();
    e_.scene().findAllWithTag("dig", pits_);
    for (engine::GameObject* pit : pits_) {
        const auto* collider = pit->getComponent<engine::Collider>();
        if (!collider || !pit->activeInHierarchy() || boxes_.size() >= kMaxBoxes) continue;
        const engine::Bounds box = collider->bounds();
        if (box.isEmpty() || box.max.x < rider_.x - kBehind || box.min.x > rider_.x + kReach) continue;
        boxes_.push_back(
            {{box.min.x, box.min.y - ground_, box.min.z}, {box.max.x, box.max.y - ground_, box.max.z}});
    }
}

void Autoplay::look() {
    boxes_.clear();
    pickupsAhead_.fill(0);
    if (auto* elements = player_->getComponent<ElementsGeneratorCS>()) {
        for (const Element& element : elements->elements) {
            for (engine::Transform* t : element.tTemplateHandle) {
                engine::GameObject& o = t->gameObject();
                if (!o.activeInHierarchy()) continue;
                const glm::vec3 p = t->position();
                if (p.x < rider_.x - kBehind || p.x > rider_.x + kReach) continue;
                switch (element.elementType) {
                case ElementType::SingleLaneObstacle:
                case ElementType::MultiLaneObstacle:
                    addObstacle(o);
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

void Autoplay::samplePath() {
    // Where the centre line runs from the rider on: the rest of this patch's curve, then the next's.
    const float length = CheckPointsMainCS::fPathLength;
    const float nextLength = CheckPointsMainCS::fNextPathLength;
    const float at = runner_->fCurrentDistanceOnPath;
    for (int i = 0; i < kSamples; ++i) {
        const float d = at + static_cast<float>(i) * kSampleStep;
        glm::vec3 p;
        if (d <= length || path_->NextCPPositions.empty())
            p = CheckPointsMainCS::Interp(path_->CPPositions, std::min(d / length, 1.0f));
        else
            p = CheckPointsMainCS::Interp(path_->NextCPPositions, std::min((d - length) / nextLength, 1.0f));
        centre_[static_cast<std::size_t>(i)] = {p.x, p.z};
    }
    for (int i = 0; i < kSamples; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const std::size_t a = std::min(k, static_cast<std::size_t>(kSamples - 2));
        glm::vec2 dir = centre_[a + 1] - centre_[a];
        const float len = std::sqrt(dir.x * dir.x + dir.y * dir.y);
        dir = len > 0 ? dir / len : glm::vec2(1, 0);
        heading_[k] = dir;
        side_[k] = {-dir.y, dir.x};
    }
}

Autoplay::Rider Autoplay::riderNow() const {
    Rider r;
    r.forward = runner_->fCurrentForwardSpeed;
    r.strafe = runner_->fCurrentStrafePosition;
    r.lane = runner_->iLanePosition;
    r.inAir = runner_->bInAir;
    r.inJump = runner_->bInJump;
    r.jumpFlag = runner_->bJumpFlag;
    r.dive = runner_->bDiveFlag;
    r.upward = runner_->fCurrentUpwardVelocity;
    r.height = rider_.y - kRunHeight - ground_;
    r.queuedJump =
        runner_->bDirectionQueueFlag && runner_->directionQueue == SwipeControlsCS::SwipeDirection::Jump;
    if (runner_->bInDuck) {
        const float since = duckStarted_ >= 0 ? e_.time().time - duckStarted_ : 0;
        r.duckTicks = std::max(1, static_cast<int>((kDuckSeconds - since) / e_.time().fixedDeltaTime));
    }
    if (engine::Transform* probe = runner_->tFrontCollider)
        r.shrunk = probe->localScale().y < runner_->v3BNCDefaultScale.y * 0.75f;
    return r;
}

void Autoplay::step(Rider& r) const {
    const float dt = e_.time().fixedDeltaTime;
    const float walk = std::max(walkSpeed_, 1.0f);
    float target = walk * dt;
    if (r.inJump) target *= 1 + 50 / walk;
    r.forward = lerp(r.forward, target, dt * (r.inAir ? 1.0f : 2.0f));
    r.distance += r.forward;

    const auto lane = static_cast<float>(r.lane);
    if (r.strafe != lane) {
        // Moving into an outer lane ends a duck: the probes grow back.
        if (r.lane != 0) r.shrunk = false;
        const float by = runner_->fSpeedMultiplier * dt;
        r.strafe = r.strafe < lane ? std::min(r.strafe + by, lane) : std::max(r.strafe - by, lane);
    }

    if (r.inAir) {
        const float push = runner_->fJumpPush;
        bool landed = false;
        if (r.dive) {
            r.upward = std::clamp(r.upward - kDiveGravity * dt, -push, push);
            r.height += r.upward * dt;
            landed = r.height <= -kRunHeight;
        } else {
            r.upward = std::clamp(r.upward - kGravity * dt, -push, push);
            r.height += r.upward * dt / kJumpHeightScale;
            landed = r.height < -kRunHeight;
        }
        if (landed) {
            r.height = 0;
            r.inAir = r.inJump = false;
            if (r.dive) {
                r.dive = false;
                r.duckTicks = static_cast<int>(kDuckSeconds / dt);
                r.shrunk = true;
            }
        }
    }
    if (r.jumpFlag) {
        r.jumpFlag = false;
        r.inAir = r.inJump = true;
        r.upward = runner_->fJumpPush;
        r.duckTicks = 0;
        r.shrunk = false;
    }
    if (r.duckTicks > 0 && --r.duckTicks == 0) r.shrunk = false;
    if (r.queuedJump && !r.inAir) {
        r.queuedJump = false;
        r.jumpFlag = true;
    }
}

bool Autoplay::command(Rider& r, Move move) const {
    switch (move) {
    case Move::Left:
    case Move::Right: {
        const int step = move == Move::Left ? -1 : 1;
        if (r.lane == step) return false;
        r.lane += step;
        return true;
    }
    case Move::Jump:
        if (r.inAir) {
            if (r.queuedJump) return false;
            r.queuedJump = true;
        } else {
            if (r.jumpFlag) return false;
            r.jumpFlag = true;
        }
        return true;
    case Move::Duck:
        if (r.duckTicks > 0 || r.dive) return false;
        if (r.inAir) {
            r.dive = true;
        } else {
            r.duckTicks = static_cast<int>(kDuckSeconds / e_.time().fixedDeltaTime);
            r.shrunk = true;
        }
        return true;
    case Move::None:
        break;
    }
    return false;
}

bool Autoplay::hits(const Rider& r, int tick, const Margin& m) const {
    if (tick < ghostTicks_) return false;
    const float at = r.distance / kSampleStep;
    const int i = std::clamp(static_cast<int>(at), 0, kSamples - 2);
    const float f = std::clamp(at - static_cast<float>(i), 0.0f, 1.0f);
    const auto k = static_cast<std::size_t>(i);
    const glm::vec2 c = centre_[k] + (centre_[k + 1] - centre_[k]) * f;
    const glm::vec2 side = side_[k];
    const glm::vec2 dir = heading_[k];
    const float offset = std::clamp(-kLaneWidth * r.strafe, -kLaneLimit, kLaneLimit);
    const float px = c.x + side.x * offset + probeOffset_.x;
    const float pz = c.y + side.y * offset + probeOffset_.z;
    const float s = r.shrunk ? 0.5f : 1.0f;
    const float hx = s * (probeHalf_.x * std::abs(dir.x) + probeHalf_.z * std::abs(dir.y)) + m.along;
    const float hz = s * (probeHalf_.x * std::abs(dir.y) + probeHalf_.z * std::abs(dir.x)) + m.side;
    const float py = r.height + kRunHeight + probeOffset_.y + s * probeCentre_.y;
    const float hy = s * probeHalf_.y + m.up;
    for (const Box& b : boxes_)
        if (px + hx > b.min.x && px - hx < b.max.x && pz + hz > b.min.z && pz - hz < b.max.z &&
            py + hy > b.min.y && py - hy < b.max.y)
            return true;
    return false;
}

int Autoplay::survive(const Rider& start, int tick, int moves, int earliest, const Margin& m) {
    // Played without strokes until something is met; then a stroke is tried at every tick before
    // that, the latest first, each followed by the same search with one stroke fewer.
    std::array<Rider, kHorizon + 1> passive;
    passive[static_cast<std::size_t>(tick)] = start;
    int metAt = kHorizon;
    for (int t = tick; t < kHorizon; ++t) {
        Rider r = passive[static_cast<std::size_t>(t)];
        step(r);
        --budget_;
        if (hits(r, t + 1, m)) {
            metAt = t + 1;
            break;
        }
        passive[static_cast<std::size_t>(t + 1)] = r;
    }
    if (metAt == kHorizon || moves == 0) return metAt;
    int best = metAt;
    // Strokes after the first are tried every other tick: the plan is made again every frame.
    const int every = tick == 0 ? 1 : 2;
    for (int t = metAt - 1; t >= std::max(earliest, tick) && budget_ > 0; t -= every) {
        for (std::size_t k = 1; k < kMoves.size(); ++k) {
            Rider r = passive[static_cast<std::size_t>(t)];
            if (!command(r, kMoves[k])) continue;
            best = std::max(best, survive(r, t, moves - 1, t + kGap, m));
            if (best == kHorizon) return best;
        }
    }
    return best;
}

int Autoplay::tryMove(Move move, const Margin& m) {
    const Rider now = riderNow();
    // Waiting is safe only if a stroke from a later frame still gets through.
    if (move == Move::None) {
        // The fewest strokes first: most of the road needs one, and a deeper search costs more.
        int best = 0;
        for (int moves = 1; moves <= 3 && best < kHorizon && budget_ > 0; ++moves)
            best = std::max(best, survive(now, 0, moves, kLatest + 2, m));
        return best;
    }
    // The stroke reaches the runner two or three ticks later, as the frames fall between the
    // physics ticks; the rider runs on meanwhile. It must do for both.
    int worst = kHorizon;
    for (int latency = kEarliest; latency <= kLatest; ++latency) {
        Rider r = now;
        int met = 0;
        for (int t = 0; t < latency && met == 0; ++t) {
            step(r);
            if (hits(r, t + 1, m)) met = t + 1;
        }
        if (met == 0) {
            if (!command(r, move)) return -1;
            met = survive(r, latency, 2, latency + kGap, m);
        }
        worst = std::min(worst, met);
    }
    return worst;
}

Autoplay::Move Autoplay::pickupMove(const std::array<int, 5>& safe) const {
    // Towards the coins, when that lane is clear for the whole plan; else back to the middle, which
    // keeps both ways open.
    const int lane = runner_->iLanePosition;
    const auto here = static_cast<std::size_t>(lane + 1);
    Move toward = Move::None;
    float bestPickups = pickupsAhead_[here];
    for (const Move move : {Move::Left, Move::Right}) {
        const int to = lane + (move == Move::Left ? -1 : 1);
        if (to < -1 || to > 1 || safe[static_cast<std::size_t>(move)] < kHorizon) continue;
        const float value = pickupsAhead_[static_cast<std::size_t>(to + 1)];
        if (value > bestPickups) {
            bestPickups = value;
            toward = move;
        }
    }
    if (toward == Move::None && lane != 0 && pickupsAhead_[here] == 0) {
        const Move middle = lane < 0 ? Move::Right : Move::Left;
        if (safe[static_cast<std::size_t>(middle)] >= kHorizon) toward = middle;
    }
    return toward;
}

Autoplay::Move Autoplay::decide() {
    if (!bind()) return Move::None;
    auto* run = player_->getComponent<InGameScriptCS>();
    auto* pits = player_->getComponent<PitsMainControllerCS>();
    if (!run || run->isGamePaused() || run->isEnergyZero() || (pits && pits->isFallingInPit()))
        return Move::None;
    rider_ = runner_->tPlayer->position();
    if (!runner_->bInAir)
        ground_ = rider_.y - kRunHeight;
    else if (runner_->fContactPointY > -1000)
        ground_ = runner_->fContactPointY;
    walkSpeed_ = runner_->fCurrentWalkSpeed;
    probeOffset_ = glm::vec3(7, 4.5f, 0);
    probeHalf_ = glm::vec3(1, 4, 3);
    probeCentre_ = glm::vec3(0, 2.5f, 0);
    if (engine::Transform* probe = runner_->tFrontCollider) {
        // Where the runner carries the probe, and its box at full size.
        probeOffset_ = probe->position() - rider_;
        if (const auto* box = probe->gameObject().getComponent<engine::BoxCollider>()) {
            probeHalf_ = box->size * 0.5f * runner_->v3BNCDefaultScale;
            probeCentre_ = box->center * runner_->v3BNCDefaultScale;
        }
    }
    look();
    samplePath();

    ghostTicks_ = 0;
    if (auto* powerups = player_->getComponent<PowerupsMainControllerCS>();
        powerups && powerups->isPowerupActive(PowerupsMainControllerCS::PowerUps::Ghost)) {
        // Under a running Ghost nothing on the road can stop the rider.
        const auto ghost = static_cast<std::size_t>(PowerupsMainControllerCS::PowerUps::Ghost);
        const float left =
            powerups->fPowerupTotalDuration[ghost] - (e_.time().time - powerups->fPowerupStartTime[ghost]);
        ghostTicks_ = std::max(0, static_cast<int>((left - kGhostSpare) / e_.time().fixedDeltaTime));
    }

    for (std::size_t pass = 0; pass < kPasses.size(); ++pass) {
        const Margin& m = kPasses[pass].margin;
        budget_ = kPasses[pass].budget;
        std::array<int, 5> safe{};
        for (std::size_t k = 0; k < kMoves.size(); ++k) safe[k] = tryMove(kMoves[k], m);
        if (safe[0] >= kHorizon) return pickupMove(safe);
        // Something must be done now: a lane change keeps the most ways open, then a duck, then a jump.
        for (const Move move : {Move::Left, Move::Right, Move::Duck, Move::Jump})
            if (safe[static_cast<std::size_t>(move)] >= kHorizon) return move;
        if (pass + 1 == kPasses.size()) {
            // No way through was found: what keeps the rider going longest.
            std::size_t best = 0;
            for (std::size_t k = 1; k < kMoves.size(); ++k)
                if (safe[k] > safe[best]) best = k;
            return kMoves[best];
        }
    }
    return Move::None;
}

} // namespace lanechase
