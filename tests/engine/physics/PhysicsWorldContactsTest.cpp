/*
 * These tests move, switch, rescale and destroy colliders, run frames, and compare the contact
 * events that each object's ContactLog recorded. Positions are set through transforms, and e.frame
 * is what turns overlaps into events, so a log is read only after a frame. A pair needs a
 * Rigidbody on at least one side before anything is reported. Later tests change the scene from
 * inside the event handlers, or let colliders join while their object is inactive.
 */
#include "tests/engine/physics/PhysicsTestHelpers.h"

#include <gtest/gtest.h>

using engine::BoxCollider;
using engine::Collider;
using engine::GameObject;
using physicstest::bodyObject;
using physicstest::boxObject;
using physicstest::ContactLog;
using Lines = std::vector<std::string>;

namespace {

struct ContactsTest : ::testing::Test {
    engine::Engine e;
    void SetUp() override { testsupport::quiet(e); }
    // Runs n ticks of 0.02 s. Tests often run two or three to show that a lasting contact is not
    // reported again.
    void frames(int n) {
        for (int i = 0; i < n; ++i) e.frame(0.02f);
    }
    // Has no Rigidbody, so it reports only pairs with an object that has one.
    GameObject& trigger(const std::string& name, glm::vec3 position, glm::vec3 size = glm::vec3(2)) {
        GameObject& o = boxObject(e, name, position, size);
        o.getComponent<BoxCollider>()->isTrigger = true;
        o.addComponent<ContactLog>();
        return o;
    }
    // Returns the live list, not a copy. The object must carry a ContactLog, as the pointer is
    // used unchecked.
    static const Lines& log(const GameObject& o) { return o.getComponent<ContactLog>()->events; }
    // A box that joins the scene on an inactive object.
    GameObject& hiddenBox(const std::string& name, glm::vec3 position) {
        GameObject& o = e.scene().createObject(name);
        // Must come before addComponent: the collider then joins while its object is already
        // inactive, which is the case these tests need.
        o.setActive(false);
        o.transform().setPosition(position);
        o.addComponent<BoxCollider>();
        return o;
    }
};

TEST_F(ContactsTest, ABodyPassingThroughATriggerEntersAndExitsOnceEach) {
    GameObject& zone = trigger("Zone", {0, 0, 0});
    GameObject& rider = bodyObject(e, "Rider", {-5, 0, 0});
    int enteredAt = -1, exitedAt = -1;
    for (int k = 1; k <= 40; ++k) {
        // Steps of 0.3 are much shorter than the 3 units of overlap, so the rider cannot jump over
        // the zone between two frames.
        rider.transform().setPosition({-5 + 0.3f * k, 0, 0});
        e.frame(0.02f);
        // Each frame number is kept once, at the first frame where the log shows the event: k = 12
        // gives x = -1.4 and k = 22 gives x = 1.6, the first place outside.
        if (enteredAt < 0 && !log(rider).empty()) enteredAt = k;
        if (exitedAt < 0 && log(rider).size() == 2) exitedAt = k;
    }
    EXPECT_EQ(log(rider), (Lines{"enter Zone", "exit Zone"}));
    EXPECT_EQ(log(zone), (Lines{"enter Rider", "exit Rider"}));
    // Boxes overlap while the centres are less than 1.5 apart: x = -1.4 is the first, 1.3 the last.
    EXPECT_EQ(enteredAt, 12);
    EXPECT_EQ(exitedAt, 22);
    EXPECT_EQ(e.physics().contactCount(), 0u);
}

TEST_F(ContactsTest, TwoSolidsReportOneCollisionEnterWithPointAndNormal) {
    GameObject& wall = boxObject(e, "Wall", {0, 0, 0}, {1, 4, 4});
    wall.addComponent<ContactLog>();
    GameObject& rider = bodyObject(e, "Rider", {-3, 0, 0});
    for (int k = 1; k <= 10; ++k) {
        rider.transform().setPosition({-3 + 0.3f * k, 0, 0});
        e.frame(0.02f);
        // Both boxes reach 0.5 along x, so they touch once the centres are less than 1 apart: not
        // at -1.2 (k = 6), but at -0.9 (k = 7).
        if (k == 6) {
            EXPECT_TRUE(log(rider).empty()) << "still apart at x = -1.2";
        }
    }
    EXPECT_EQ(log(rider), (Lines{"collide Wall"})) << "one enter while they keep touching";
    EXPECT_EQ(log(wall), (Lines{"collide Rider"}));

    const engine::Collision& hitRider = rider.getComponent<ContactLog>()->lastCollision;
    EXPECT_EQ(hitRider.collider, wall.getComponent<BoxCollider>());
    EXPECT_EQ(hitRider.gameObject, &wall);
    EXPECT_NEAR(hitRider.normal.x, -1, 1e-4f) << "from the wall towards the rider";
    EXPECT_NEAR(hitRider.normal.y, 0, 1e-4f);
    // At k = 7 the rider's right face is at x = -0.4 and the wall's left face at -0.5. The point
    // must lie in that overlap, with 0.01 to spare on either side.
    EXPECT_GE(hitRider.point.x, -0.51f);
    EXPECT_LE(hitRider.point.x, -0.39f);
    const engine::Collision& hitWall = wall.getComponent<ContactLog>()->lastCollision;
    EXPECT_EQ(hitWall.gameObject, &rider);
    // Each side gets the normal pointing from the other towards itself, so the wall's is the
    // rider's reversed.
    EXPECT_NEAR(hitWall.normal.x, 1, 1e-4f);
}

TEST_F(ContactsTest, ObjectsWithoutARigidbodyReportNothingUntilOneGetsOne) {
    GameObject& zone = trigger("Zone", {0, 0, 0});
    GameObject& crate = boxObject(e, "Crate", {0.5f, 0, 0});
    crate.addComponent<ContactLog>();
    // Overlaps both the zone and the crate, so three pairs overlap here although no object has a
    // Rigidbody yet.
    GameObject& other = boxObject(e, "Other", {0.5f, 0.5f, 0});
    frames(3);
    EXPECT_TRUE(log(zone).empty());
    EXPECT_TRUE(log(crate).empty());
    EXPECT_EQ(e.physics().contactCount(), 0u);

    // Only the crate's two pairs start now. The zone and Other still overlap but neither has a
    // body, so the zone's log names the crate alone.
    auto& body = crate.addComponent<engine::Rigidbody>();
    frames(2);
    EXPECT_EQ(log(crate), (Lines{"enter Zone", "collide Other"}));
    EXPECT_EQ(log(zone), (Lines{"enter Crate"}));
    EXPECT_EQ(other.getComponent<BoxCollider>()->attachedRigidbody(), nullptr);
    EXPECT_EQ(crate.getComponent<BoxCollider>()->attachedRigidbody(), &body);

    // Without its Rigidbody the crate is scenery again: its trigger pair ends.
    e.scene().destroy(body);
    // Other still overlaps the crate, but without a body neither pair is kept, and the contact
    // count falls to zero.
    frames(2);
    EXPECT_EQ(log(zone), (Lines{"enter Crate", "exit Crate"}));
    EXPECT_EQ(e.physics().contactCount(), 0u);
}

TEST_F(ContactsTest, SwitchingToTriggerChangesTheEventKind) {
    GameObject& wall = boxObject(e, "Wall", {0, 0, 0});
    GameObject& rider = bodyObject(e, "Rider", {0.5f, 0, 0});
    frames(1);
    EXPECT_EQ(log(rider), (Lines{"collide Wall"}));
    // The boxes have not moved; only the kind of the pair changes. The old collision ends without
    // a line in the log and the trigger pair starts with an enter.
    wall.getComponent<BoxCollider>()->setTrigger(true);
    frames(2);
    EXPECT_EQ(log(rider), (Lines{"collide Wall", "enter Wall"}));
    // Back to solid: the trigger pair ends without an exit and the collision starts again.
    wall.getComponent<BoxCollider>()->setTrigger(false);
    frames(2);
    EXPECT_EQ(log(rider), (Lines{"collide Wall", "enter Wall", "collide Wall"}));
    // Running through while a trigger: no collision at all.
    rider.getComponent<BoxCollider>()->setTrigger(true);
    // The wall is solid again, so one trigger among the two colliders is enough to make the pair a
    // trigger pair.
    frames(1);
    // Both colliders are still on when they part, so this time the trigger pair does end with an
    // exit.
    rider.transform().setPosition({5, 0, 0});
    frames(1);
    EXPECT_EQ(log(rider), (Lines{"collide Wall", "enter Wall", "collide Wall", "enter Wall", "exit Wall"}));
}

TEST_F(ContactsTest, ColliderOnAChildReportsToItsObjectAndToTheBody) {
    // Spans y from 2 to 4. The probe, from 1.5 to 2.5, reaches into it; the legs, from 0.7 to 1.7,
    // stay below it but overlap the probe by 0.2.
    GameObject& zone = trigger("Zone", {0, 3, 0});
    GameObject& rider = e.scene().createObject("Rider");
    // The body sits on the parent, which has no collider of its own; the boxes on both children
    // belong to it.
    rider.addComponent<engine::Rigidbody>();
    rider.addComponent<ContactLog>();
    GameObject& probe = boxObject(e, "Probe", {0, 2, 0}, glm::vec3(1), &rider);
    probe.addComponent<ContactLog>();
    GameObject& legs = boxObject(e, "Legs", {0, 1.2f, 0}, glm::vec3(1), &rider); // overlaps the probe only
    legs.addComponent<ContactLog>();
    frames(2);
    // The zone is told the object that holds the collider, not the one with the Rigidbody.
    EXPECT_EQ(log(zone), (Lines{"enter Probe"}));
    EXPECT_EQ(log(probe), (Lines{"enter Zone"}));
    EXPECT_EQ(log(rider), (Lines{"enter Zone"}));
    EXPECT_TRUE(log(legs).empty()) << "two parts of one body do not touch each other";
    EXPECT_EQ(probe.getComponent<BoxCollider>()->attachedRigidbody(),
              rider.getComponent<engine::Rigidbody>());

    // A disabled component hears nothing.
    zone.getComponent<ContactLog>()->setEnabled(false);
    // Moving the parent takes the probe to y = 12, out of the zone. The rider hears the exit; the
    // zone's disabled log stays as it was.
    rider.transform().setPosition({0, 10, 0});
    frames(1);
    EXPECT_EQ(log(zone), (Lines{"enter Probe"}));
    EXPECT_EQ(log(rider), (Lines{"enter Zone", "exit Zone"}));
}

TEST_F(ContactsTest, ADisabledColliderLeavesItsPairsWithoutAnExit) {
    GameObject& zone = trigger("Zone", {0, 0, 0});
    GameObject& rider = bodyObject(e, "Rider", {0, 0, 0});
    frames(1);
    ASSERT_EQ(log(rider), (Lines{"enter Zone"}));
    // Switching off is not leaving: the pair is dropped silently, unlike a rider that moves away.
    zone.getComponent<BoxCollider>()->setEnabled(false);
    frames(2);
    EXPECT_EQ(log(rider), (Lines{"enter Zone"}));
    EXPECT_EQ(e.physics().contactCount(), 0u);
    // The two still overlap, so the pair starts anew and the zone is entered a second time.
    zone.getComponent<BoxCollider>()->setEnabled(true);
    frames(1);
    EXPECT_EQ(log(rider), (Lines{"enter Zone", "enter Zone"}));
    rider.setActive(false);
    // A frame passes with the rider inactive. It adds no exit, and the next activation gives the
    // third enter.
    frames(1);
    rider.setActive(true);
    frames(1);
    EXPECT_EQ(log(rider), (Lines{"enter Zone", "enter Zone", "enter Zone"}));
    EXPECT_EQ(log(zone), (Lines{"enter Rider", "enter Rider", "enter Rider"}));
}

TEST_F(ContactsTest, FieldsChangedAtRunTimeAreFollowed) {
    GameObject& wall = boxObject(e, "Wall", {3, 0, 0});
    GameObject& rider = bodyObject(e, "Rider", {0, 0, 0});
    frames(2);
    EXPECT_TRUE(log(rider).empty());
    // Written straight into the field; the next frame picks it up. Half of 5.2 is 2.6, so the wall
    // reaches 3 - 2.6 = 0.4, past the rider's face at 0.5.
    wall.getComponent<BoxCollider>()->size = {5.2f, 1, 1}; // now reaches x = 0.4
    frames(1);
    EXPECT_EQ(log(rider), (Lines{"collide Wall"}));
    wall.getComponent<BoxCollider>()->size = {1, 1, 1};
    // The wall's face is back at x = 2.5, which ends the pair. Without this frame the second
    // collision would not be a new one.
    frames(1);
    // Moves the box without moving the object: its centre is at 3 - 2.5 = 0.5, so it covers 0 to 1
    // and overlaps the rider again.
    wall.getComponent<BoxCollider>()->center = {-2.5f, 0, 0};
    frames(1);
    EXPECT_EQ(log(rider), (Lines{"collide Wall", "collide Wall"}));
}

// Handlers that tear things down in the middle of a tick's events.
class DestroyOther : public engine::Component {
    ENGINE_COMPONENT(DestroyOther)
public:
    // Destroys the whole object behind the collider, while the tick may still have events to
    // deliver.
    void onTriggerEnter(Collider& other) override { scene().destroy(other.gameObject()); }
};

// Switches off the receiving object during its own event, so further events of the same tick meet
// an inactive receiver.
class DeactivateSelf : public engine::Component {
    ENGINE_COMPONENT(DeactivateSelf)
public:
    void onTriggerEnter(Collider&) override { gameObject().setActive(false); }
};

// Switches off only the other collider; its object stays active.
class DisableOther : public engine::Component {
    ENGINE_COMPONENT(DisableOther)
public:
    void onCollisionEnter(const engine::Collision& c) override { c.collider->setEnabled(false); }
};

TEST_F(ContactsTest, AHandlerMayDestroyWhatItTouches) {
    // The coins stand at x = 0, 0.2 and 0.4, and each is 2 wide, so the rider overlaps all three
    // in the first frame.
    for (int i = 0; i < 3; ++i) trigger("Coin" + std::to_string(i), {0.2f * i, 0, 0});
    GameObject& rider = bodyObject(e, "Rider", {0, 0, 0});
    rider.addComponent<DestroyOther>();
    frames(1);
    // Destroying one coin must not lose the events of the others, so all three enters arrive in
    // one tick.
    EXPECT_EQ(log(rider), (Lines{"enter Coin0", "enter Coin1", "enter Coin2"}));
    EXPECT_EQ(e.scene().find("Coin1"), nullptr);
    // After the frame the coins are gone from the world as well, which leaves the rider's
    // collider.
    EXPECT_EQ(e.physics().colliderCount(), 1u);
    rider.transform().setPosition({10, 0, 0});
    frames(2);
    EXPECT_EQ(log(rider).size(), 3u) << "no exit from destroyed coins";
}

TEST_F(ContactsTest, AHandlerMayDeactivateItsOwnObject) {
    GameObject& first = trigger("First", {0, 0, 0});
    GameObject& second = trigger("Second", {0.5f, 0, 0});
    GameObject& rider = bodyObject(e, "Rider", {0.2f, 0, 0});
    rider.addComponent<DeactivateSelf>();
    frames(1);
    EXPECT_FALSE(rider.activeSelf());
    EXPECT_EQ(log(rider), (Lines{"enter First"})) << "an inactive object hears no more";
    EXPECT_EQ(log(first), (Lines{"enter Rider"}));
    // The second zone is still told about the rider, although the rider switched itself off during
    // the first pair's event and hears nothing of this one.
    EXPECT_EQ(log(second), (Lines{"enter Rider"}));
    frames(2);
    EXPECT_EQ(log(first), (Lines{"enter Rider"})) << "no exit from a deactivated object";
    EXPECT_EQ(e.physics().contactCount(), 0u);
}

TEST_F(ContactsTest, AHandlerMayDisableTheOtherCollider) {
    // Left covers x from -1 to 0 and Right from 0 to 1, so the rider overlaps each by half a unit.
    GameObject& left = boxObject(e, "Left", {-0.5f, 0, 0});
    GameObject& right = boxObject(e, "Right", {0.5f, 0, 0});
    GameObject& rider = bodyObject(e, "Rider", {0, 0, 0});
    rider.addComponent<DisableOther>();
    frames(1);
    EXPECT_EQ(log(rider), (Lines{"collide Left", "collide Right"}));
    EXPECT_FALSE(left.getComponent<BoxCollider>()->enabled());
    EXPECT_FALSE(right.getComponent<BoxCollider>()->enabled());
    frames(2);
    EXPECT_EQ(log(rider).size(), 2u);
    engine::RaycastHit hit;
    // The ray ends at x = -0.8. The left wall's face at -1 would be hit if it were on, and the
    // rider's face at -0.5 lies beyond the end.
    EXPECT_FALSE(e.physics().raycast({-5, 0, 0}, {1, 0, 0}, hit, 4.2f)) << "the left wall is off";
}

// A collider that joins on an inactive object is built then but stays off the world: no hits, no
// pairs. Moved and resized while hidden, it is found where it stands once activated.
TEST_F(ContactsTest, AColliderJoiningInactiveTakesPartOnlyOnceActivatedWhereItStandsThen) {
    // A template kept outside the scene; instantiate below makes the copy that joins it, with the
    // gate already inactive.
    GameObject holder("Holder");
    GameObject& gateTemplate = holder.createChild("Gate");
    gateTemplate.setActive(false);
    gateTemplate.transform().setLocalPosition({10, 0, 0});
    gateTemplate.addComponent<BoxCollider>().isTrigger = true;
    gateTemplate.addComponent<ContactLog>();
    GameObject& rider = bodyObject(e, "Rider", {0, 0, 0});
    const std::size_t before = e.physics().colliderCount();
    GameObject& copy = e.scene().instantiate(holder);
    GameObject& gate = *copy.findChild("Gate");
    frames(2);
    engine::RaycastHit hit;
    EXPECT_EQ(e.physics().colliderCount(), before);
    // The ray runs straight through the gate's place at x = 10 and would reach its box after 9.5
    // units.
    EXPECT_FALSE(e.physics().raycast({10, 0, -10}, {0, 0, 1}, hit, 30.0f));
    EXPECT_TRUE(log(rider).empty());

    gate.transform().setPosition({0, 0, 5});
    // Changed directly while the collider is off the world; activation must use this size, not the
    // one it joined with.
    gate.getComponent<BoxCollider>()->size = glm::vec3(4);
    gate.setActive(true);
    // Activation alone puts the collider on the world, with no frame needed for the count or for
    // the ray below.
    EXPECT_EQ(e.physics().colliderCount(), before + 1);
    ASSERT_TRUE(e.physics().raycast({0, 0, 20}, {0, 0, -1}, hit, 30.0f));
    EXPECT_EQ(hit.gameObject(), &gate);
    EXPECT_NEAR(hit.point.z, 7.0f, 1e-4f) << "the box as it stands now: centre 5, half size 2";
    frames(1);
    EXPECT_TRUE(log(rider).empty()) << "the gate is 3 units away";
    // The gate covers z from 3 to 7, so the rider now stands inside it.
    rider.transform().setPosition({0, 0, 4});
    frames(1);
    EXPECT_EQ(log(rider), (Lines{"enter Gate"}));
    EXPECT_EQ(log(gate), (Lines{"enter Rider"}));
}

// Pairs that start in one tick are reported in the order their colliders were first switched on,
// whether they joined the scene switched off or not: the panel that joined first but was shown
// last comes last.
TEST_F(ContactsTest, ContactsOfAColliderJoiningInactiveAreOrderedByWhenItWasSwitchedOn) {
    GameObject& early = hiddenBox("Early", {0, 0, 0});
    early.getComponent<BoxCollider>()->isTrigger = true;
    early.getComponent<BoxCollider>()->size = glm::vec3(2);
    early.addComponent<ContactLog>();
    // Starts far away so that no pair begins before both zones are on.
    GameObject& rider = bodyObject(e, "Rider", {20, 0, 0});
    trigger("Late", {0, 0, 0});
    // Late is on during this frame while Early is still hidden, which settles their order.
    frames(1);
    early.setActive(true);
    frames(1);
    EXPECT_TRUE(log(rider).empty());
    // Both pairs now start in the same tick, so the lines show the order by switching on and not
    // by joining.
    rider.transform().setPosition({0, 0, 0});
    frames(1);
    EXPECT_EQ(log(rider), (Lines{"enter Late", "enter Early"}));
}

// A shape built ahead for a hidden collider is built again if the object was scaled meanwhile.
TEST_F(ContactsTest, AColliderScaledWhileInactiveIsFoundAtItsNewSize) {
    GameObject& gate = hiddenBox("Gate", {0, 0, 5});
    // This frame runs while the gate is hidden and still at scale 1, before the scale changes
    // below.
    frames(1);
    gate.transform().setLocalScale(glm::vec3(3));
    gate.setActive(true);
    engine::RaycastHit hit;
    ASSERT_TRUE(e.physics().raycast({0, 0, 20}, {0, 0, -1}, hit, 30.0f));
    EXPECT_NEAR(hit.point.z, 6.5f, 1e-4f) << "half size 1.5 about z = 5";
}

} // namespace
