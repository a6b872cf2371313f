/*
 * Feeds sets of touching pairs to a ContactTracker tick by tick and compares the events it reports
 * with the expected changes. Pairs are built from collider indices, and tick() reduces each event
 * to its kind and key. The order of events counts in the comparison. The tracker remembers the
 * last tick, so the calls within a test build on each other.
 */
#include "engine/physics/ContactTracker.h"
#include "engine/physics/BoxCollider.h"

#include <array>
#include <gtest/gtest.h>

using engine::detail::ContactEvent;
using engine::detail::ContactPair;
using engine::detail::pairKey;
using Kind = ContactEvent::Kind;
using Changes = std::vector<std::pair<Kind, std::uint64_t>>;

namespace {

struct ContactTrackerTest : ::testing::Test {
    std::array<engine::BoxCollider, 5> colliders; // on no object: the tracker only tells them apart
    engine::detail::ContactTracker tracker;
    std::vector<ContactEvent> events;

    ContactPair pair(std::uint32_t a, std::uint32_t b, bool trigger) {
        ContactPair p;
        p.key = pairKey(a, b);
        p.a = &colliders[a];
        p.b = &colliders[b];
        p.trigger = trigger;
        return p;
    }
    Changes tick(const std::vector<ContactPair>& touching) {
        tracker.begin();
        for (const ContactPair& p : touching) tracker.add(p);
        // finish() gets the same vector each tick and nothing here clears it, so it has to replace
        // the old events.
        tracker.finish(events);
        Changes out;
        for (const ContactEvent& e : events) out.emplace_back(e.kind, e.pair.key);
        return out;
    }
};

TEST_F(ContactTrackerTest, DiffsEachTickAgainstTheLast) {
    EXPECT_EQ(tick({pair(1, 2, true), pair(1, 3, false)}),
              (Changes{{Kind::TriggerEnter, pairKey(1, 2)}, {Kind::CollisionEnter, pairKey(1, 3)}}));
    EXPECT_EQ(tick({pair(1, 3, false), pair(1, 2, true)}), Changes{}) << "still touching, in any order";
    EXPECT_EQ(tick({pair(1, 3, false), pair(1, 3, false), pair(2, 4, true)}),
              (Changes{{Kind::TriggerExit, pairKey(1, 2)}, {Kind::TriggerEnter, pairKey(2, 4)}}))
        << "exits first; a pair reported twice counts once";
    EXPECT_EQ(tracker.size(), 2u);
    EXPECT_EQ(tick({}), (Changes{{Kind::TriggerExit, pairKey(2, 4)}})) << "a collision ends silently";
    // The silent end still removed the pair, so touching again is a new Enter.
    EXPECT_EQ(tick({pair(1, 3, false)}), (Changes{{Kind::CollisionEnter, pairKey(1, 3)}}));
    EXPECT_EQ(tracker.size(), 1u);
}

TEST_F(ContactTrackerTest, ForgettingAColliderDropsItsPairsWithoutAnExit) {
    ASSERT_EQ(tick({pair(1, 2, true), pair(2, 3, true), pair(3, 4, true)}).size(), 3u);
    // Two of the three pairs involve collider 2, which leaves 3-4. When 1-2 touches again later,
    // it counts as new.
    tracker.forget(colliders[2]);
    EXPECT_EQ(tracker.size(), 1u);
    EXPECT_EQ(tick({}), (Changes{{Kind::TriggerExit, pairKey(3, 4)}}));
    EXPECT_EQ(tick({pair(1, 2, true)}), (Changes{{Kind::TriggerEnter, pairKey(1, 2)}}));
}

} // namespace
