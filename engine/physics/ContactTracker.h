#pragma once
// Internal to engine/physics: turns each tick's touching pairs into enter and exit events.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace engine {

class Collider;
class GameObject;

namespace detail {

// Two colliders touching in one tick; `a` has the lower id.
struct ContactPair {
    std::uint64_t key = 0; // both ids, the lower in the high half
    Collider* a = nullptr;
    Collider* b = nullptr;
    bool trigger = false;
    glm::vec3 point{0};
    glm::vec3 normal{0}; // from b towards a
};

struct ContactEvent {
    enum class Kind : std::uint8_t { TriggerEnter, TriggerExit, CollisionEnter };
    Kind kind = Kind::TriggerEnter;
    ContactPair pair;
    GameObject* bodyA = nullptr; // objects carrying the attached Rigidbodies, filled in by the world
    GameObject* bodyB = nullptr;
};

inline std::uint64_t pairKey(std::uint32_t lowerId, std::uint32_t higherId) {
    return (static_cast<std::uint64_t>(lowerId) << 32) | higherId;
}

// Keeps one entry per touching pair and diffs each tick's pairs against the last tick's.
class ContactTracker {
public:
    explicit ContactTracker(std::size_t capacity = 256);

    // Starts gathering this tick's pairs.
    void begin() { next_.clear(); }
    void add(const ContactPair& pair) { next_.push_back(pair); }
    // Ends the tick: `events` gets the trigger pairs that stopped touching, then the pairs that
    // started, each in key order. A pair reported twice in a tick counts once.
    void finish(std::vector<ContactEvent>& events);
    // Drops the pairs a collider is in, with no exit (it was disabled, destroyed or changed kind).
    void forget(const Collider& collider);

    std::size_t size() const { return pairs_.size(); }

private:
    std::vector<ContactPair> pairs_; // touching as of the last tick, by key
    std::vector<ContactPair> next_;
};

} // namespace detail
} // namespace engine
