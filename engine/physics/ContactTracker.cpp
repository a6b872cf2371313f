/*
 * Compares the sorted pairs of this tick with those of the last to find what started and stopped
 * touching. A tick runs begin, then add for each pair, then finish, which makes the new list the
 * reference for the next tick.
 */
#include "engine/physics/ContactTracker.h"

#include <algorithm>

namespace engine::detail {

ContactTracker::ContactTracker(std::size_t capacity) {
    pairs_.reserve(capacity);
    next_.reserve(capacity);
}

void ContactTracker::finish(std::vector<ContactEvent>& events) {
    events.clear();
    const auto byKey = [](const ContactPair& x, const ContactPair& y) { return x.key < y.key; };
    std::sort(next_.begin(), next_.end(), byKey);
    next_.erase(std::unique(next_.begin(), next_.end(),
                            [](const ContactPair& x, const ContactPair& y) { return x.key == y.key; }),
                next_.end());

    // Both lists are sorted by key, so each lookup is a walk along the other list.
    std::size_t j = 0;
    // With old keys 2 and 5 and new keys 5 and 7, pair 2 exits if it is a trigger, 5 stays silent
    // and 7 enters.
    for (const ContactPair& p : pairs_) {
        while (j < next_.size() && next_[j].key < p.key) ++j;
        const bool stillTouching = j < next_.size() && next_[j].key == p.key;
        if (!stillTouching && p.trigger) events.push_back({ContactEvent::Kind::TriggerExit, p});
    }
    std::size_t i = 0;
    for (const ContactPair& p : next_) {
        while (i < pairs_.size() && pairs_[i].key < p.key) ++i;
        const bool touchedBefore = i < pairs_.size() && pairs_[i].key == p.key;
        if (!touchedBefore)
            events.push_back(
                {p.trigger ? ContactEvent::Kind::TriggerEnter : ContactEvent::Kind::CollisionEnter, p});
    }
    // Swapping keeps both buffers' capacity; begin() must clear the old pairs now in next_.
    pairs_.swap(next_);
}

void ContactTracker::forget(const Collider& collider) {
    // Erasing keeps the key order that finish() relies on.
    std::erase_if(pairs_, [&](const ContactPair& p) { return p.a == &collider || p.b == &collider; });
}

} // namespace engine::detail
