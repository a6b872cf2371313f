/*
 * These tests cast rays and lines at boxes, spheres and capsules and compare object, point, normal
 * and distance with values worked out by hand. Most place a shape on the z axis and shoot along
 * it, so the expected distance is the near face minus the origin. Queries need no frame to see
 * moved, switched or newly added colliders; a frame matters for destroyed objects and for fields
 * changed at run time. Filters by layer, trigger and length are checked by what the ray passes
 * over.
 */
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/PhysicsTestHelpers.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using engine::BoxCollider;
using engine::GameObject;
using engine::RaycastHit;
using physicstest::boxObject;

namespace {

constexpr float kTolerance = 1e-3f;

// Compares each axis on its own, and the label tells which value or case failed.
void expectNear(const glm::vec3& actual, const glm::vec3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, kTolerance) << what;
}

struct RaycastTest : ::testing::Test {
    engine::Engine e;
    void SetUp() override { testsupport::quiet(e); }
    engine::PhysicsWorld& physics() { return e.physics(); }
};

TEST_F(RaycastTest, HitsTheClosestOfTwoBoxesWithPointNormalAndDistance) {
    // Created first and placed farther away, so a hit on Near cannot come from creation order.
    GameObject& far = boxObject(e, "Far", {0, 0, 20});
    GameObject& near = boxObject(e, "Near", {0, 0, 10});
    RaycastHit hit;
    ASSERT_TRUE(physics().raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject(), &near);
    EXPECT_EQ(hit.collider, near.getComponent<BoxCollider>());
    expectNear(hit.point, {0, 0, 9.5f}, "point");
    expectNear(hit.normal, {0, 0, -1}, "normal");
    // The near face is at 10 - 0.5 = 9.5.
    EXPECT_NEAR(hit.distance, 9.5f, kTolerance);

    // From the other side the far box is the closest; the direction need not be unit length.
    ASSERT_TRUE(physics().raycast({0.2f, 0.3f, 30}, {0, 0, -4}, hit));
    EXPECT_EQ(hit.gameObject(), &far);
    expectNear(hit.point, {0.2f, 0.3f, 20.5f}, "point");
    expectNear(hit.normal, {0, 0, 1}, "normal");
    // Measured in world units, 30 - 20.5 = 9.5, and not in multiples of the direction, whose
    // length is 4.
    EXPECT_NEAR(hit.distance, 9.5f, kTolerance);
}

// One shape and one ray with the expected result. The hit point is not listed because it follows
// from origin, direction and distance.
struct ShapeCase {
    const char* name;
    std::function<void(GameObject&)> build; // the object sits at (0, 0, 10) before this runs
    glm::vec3 origin;
    glm::vec3 direction;
    float distance;
    glm::vec3 normal;
};

TEST_F(RaycastTest, ShapesFollowTheirTransformAndFields) {
    // Sine and cosine of 30 degrees, used for the turned box.
    const float s30 = 0.5f, c30 = std::sqrt(3.0f) / 2;
    const std::vector<ShapeCase> cases = {
        {"unit box",
         [](GameObject& o) { o.addComponent<BoxCollider>(); },
         {0, 0, 0},
         {0, 0, 1},
         9.5f,
         {0, 0, -1}},
        {"box turned 30 degrees about y",
         [](GameObject& o) {
             o.addComponent<BoxCollider>();
             // The turned front face has the normal (-s30, 0, -c30) and lies 0.5 from the centre.
             // The ray meets it at 10 - 0.5 / c30, about 9.42, the same as the expression below.
             o.transform().setEulerAngles({0, 30, 0});
         },
         {0, 0, 0},
         {0, 0, 1},
         (10 * c30 - 0.5f) / c30,
         {-s30, 0, -c30}},
        {"scaled box",
         [](GameObject& o) {
             o.addComponent<BoxCollider>().size = {1, 1, 2};
             // Size and scale multiply: the depth is 2 * 2 = 4, so the front face is at 10 - 2 =
             // 8.
             o.transform().setLocalScale({2, 3, 2});
         },
         {0, 0, 0},
         {0, 0, 1},
         8,
         {0, 0, -1}},
        {"scaled box seen from the side",
         [](GameObject& o) {
             o.addComponent<BoxCollider>().size = {1, 1, 2};
             // From above the height counts: 1 * 3 = 3, so the top is at y = 1.5 and a ray from y
             // = 10 travels 8.5.
             o.transform().setLocalScale({2, 3, 2});
         },
         {0, 10, 10},
         {0, -1, 0},
         8.5f,
         {0, 1, 0}},
        {"box off its centre",
         [](GameObject& o) {
             // The offset puts the box's centre at z = 9 and its front face at 8.5, while the
             // object stays at 10.
             o.addComponent<BoxCollider>().center = {0, 0, -1};
         },
         {0, 0, 0},
         {0, 0, 1},
         8.5f,
         {0, 0, -1}},
        {"sphere hit off its axis",
         [](GameObject& o) { o.addComponent<engine::SphereCollider>().radius = 1; },
         {0, 0.6f, 0},
         {0, 0, 1},
         9.2f,
         {0, 0.6f, -0.8f}},
        {"sphere grows with the largest scale",
         [](GameObject& o) {
             o.addComponent<engine::SphereCollider>().radius = 0.5f;
             // A sphere stays round under uneven scale, so the largest factor applies on every
             // axis: 0.5 * 4 = 2, and the ray along z stops at 8 although the z scale is 1.
             o.transform().setLocalScale({1, 4, 1});
         },
         {0, 0, 0},
         {0, 0, 1},
         8,
         {0, 0, -1}},
        {"upright capsule from the side",
         [](GameObject& o) { o.addComponent<engine::CapsuleCollider>(); },
         {0, 0.4f, 0},
         {0, 0, 1},
         9.5f,
         {0, 0, -1}},
        {"upright capsule from above",
         [](GameObject& o) { o.addComponent<engine::CapsuleCollider>(); },
         {0, 10, 10},
         {0, -1, 0},
         9,
         {0, 1, 0}},
        {"capsule along z",
         [](GameObject& o) {
             auto& c = o.addComponent<engine::CapsuleCollider>();
             c.direction = 2;
             // The length now lies along the ray: half of 4 is 2, so the round end is met at 10 -
             // 2 = 8.
             c.height = 4;
         },
         {0, 0, 0},
         {0, 0, 1},
         8,
         {0, 0, -1}},
    };
    for (const ShapeCase& c : cases) {
        // A fresh engine for each case, since all the shapes stand at the same place and would
        // hide one another.
        engine::Engine local;
        testsupport::quiet(local);
        GameObject& o = local.scene().createObject(c.name);
        o.transform().setPosition({0, 0, 10});
        c.build(o);
        RaycastHit hit;
        // No frame has run since build, so the first query must already see the fields and the
        // transform set there.
        ASSERT_TRUE(local.physics().raycast(c.origin, c.direction, hit)) << c.name;
        EXPECT_NEAR(hit.distance, c.distance, kTolerance) << c.name;
        // The direction is normalized first because the distance is in world units.
        expectNear(hit.point, c.origin + glm::normalize(c.direction) * c.distance, c.name);
        expectNear(hit.normal, c.normal, c.name);
    }
}

TEST_F(RaycastTest, LayerMaskLeavesOutOtherLayers) {
    GameObject& near = boxObject(e, "Near", {0, 0, 10});
    near.setLayer(8);
    GameObject& far = boxObject(e, "Far", {0, 0, 20});
    far.setLayer(9);
    RaycastHit hit;
    // Every layer except 8, so the nearer box is passed over. INFINITY leaves the length unlimited
    // and is there only to reach the mask argument.
    ASSERT_TRUE(physics().raycast({0, 0, 0}, {0, 0, 1}, hit, INFINITY, ~(1u << 8)));
    EXPECT_EQ(hit.gameObject(), &far);
    ASSERT_TRUE(physics().raycast({0, 0, 0}, {0, 0, 1}, hit, INFINITY, 1u << 9));
    EXPECT_EQ(hit.gameObject(), &far);
    ASSERT_TRUE(physics().raycast({0, 0, 0}, {0, 0, 1}, hit, INFINITY, 1u << 8));
    EXPECT_EQ(hit.gameObject(), &near);
    // Neither box is on layer 0, so the ray goes through both.
    EXPECT_FALSE(physics().raycast({0, 0, 0}, {0, 0, 1}, hit, INFINITY, 1u << 0));
}

TEST_F(RaycastTest, TriggersAreHitUnlessLeftOut) {
    GameObject& trigger = boxObject(e, "Trigger", {0, 0, 10});
    trigger.getComponent<BoxCollider>()->isTrigger = true;
    GameObject& wall = boxObject(e, "Wall", {0, 0, 20});
    RaycastHit hit;
    ASSERT_TRUE(physics().raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject(), &trigger);
    // All layers are allowed; the last argument, false, is what leaves out the trigger in front of
    // the wall.
    ASSERT_TRUE(physics().raycast({0, 0, 0}, {0, 0, 1}, hit, INFINITY, ~0u, false));
    EXPECT_EQ(hit.gameObject(), &wall);
}

TEST_F(RaycastTest, DisabledCollidersInactiveAndDestroyedObjectsAreNotHit) {
    GameObject& disabled = boxObject(e, "Disabled", {0, 0, 10});
    GameObject& parent = e.scene().createObject("Parent");
    GameObject& inactive = boxObject(e, "Inactive", {0, 0, 12}, glm::vec3(1), &parent);
    GameObject& doomed = boxObject(e, "Doomed", {0, 0, 14});
    GameObject& wall = boxObject(e, "Wall", {0, 0, 20});
    // The parent has no collider, so only the four boxes count.
    ASSERT_EQ(physics().colliderCount(), 4u);

    disabled.getComponent<BoxCollider>()->setEnabled(false);
    parent.setActive(false);
    e.scene().destroy(doomed);
    // The disabled box and the one under the inactive parent leave the count at once. The
    // destroyed one is still counted, yet the ray below already passes it at z = 14.
    EXPECT_EQ(physics().colliderCount(), 2u) << "the destroyed one leaves at the end of the frame";
    RaycastHit hit;
    ASSERT_TRUE(physics().raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject(), &wall);

    // Back on, they are hit where they are now.
    disabled.transform().setPosition({0, 0, 16});
    // It was moved while it was off, and is hit at 16 - 0.5 = 15.5 without a frame.
    disabled.getComponent<BoxCollider>()->setEnabled(true);
    ASSERT_TRUE(physics().raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject(), &disabled);
    EXPECT_NEAR(hit.distance, 15.5f, kTolerance);
    // Reactivating the parent brings its child back at z = 12, in front of the box at 16.
    parent.setActive(true);
    ASSERT_TRUE(physics().raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject(), &inactive);

    // The end of this frame removes the destroyed object, which leaves three colliders.
    e.frame(0.02f);
    EXPECT_EQ(physics().colliderCount(), 3u);
}

TEST_F(RaycastTest, SeesMovesWithoutATick) {
    GameObject& box = boxObject(e, "Box", {0, 0, 10});
    GameObject& parent = e.scene().createObject("Parent");
    GameObject& child = boxObject(e, "Child", {0, 0, 0}, glm::vec3(1), &parent);
    RaycastHit hit;
    // The child at the origin stands in front of the box, so it must move away before the box can
    // be hit.
    ASSERT_TRUE(physics().raycast({0, 0, -5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject(), &child);

    parent.transform().setPosition({0, 50, 0}); // moves the child along
    box.transform().setPosition({0, 0, 4});
    ASSERT_TRUE(physics().raycast({0, 0, -5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject(), &box);
    // The front face is at 4 - 0.5 = 3.5, and the ray starts at z = -5.
    EXPECT_NEAR(hit.distance, 8.5f, kTolerance);
    ASSERT_TRUE(physics().raycast({0, 50, -5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject(), &child);

    // Fields changed at run time count from the next tick, or at once when marked.
    auto& collider = *box.getComponent<BoxCollider>();
    collider.size = {1, 1, 3};
    e.frame(0.02f);
    ASSERT_TRUE(physics().raycast({0, 0, -5}, {0, 0, 1}, hit));
    // A depth of 3 brings the front face to 4 - 1.5 = 2.5, which is 7.5 from the start.
    EXPECT_NEAR(hit.distance, 7.5f, kTolerance);
    collider.center = {0, 0, 1};
    // Stands in for the frame: the offset moves the face to 5 - 1.5 = 3.5, and the next ray must
    // see it at once.
    collider.markShapeDirty();
    ASSERT_TRUE(physics().raycast({0, 0, -5}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 8.5f, kTolerance);
    collider.setTrigger(true);
    // The box is 8.5 away, within the limit of 9, so the miss comes from leaving out triggers.
    // setTrigger needs no frame either.
    EXPECT_FALSE(physics().raycast({0, 0, -5}, {0, 0, 1}, hit, 9, ~0u, false));
}

// Between ticks a query skips the world when nothing moved; every way of moving still shows: a
// repeated query, a reparenting, a parent's turn and a parent's scale.
TEST_F(RaycastTest, QueriesBetweenTicksFollowEveryKindOfMove) {
    GameObject& box = boxObject(e, "Box", {0, 0, 10});
    GameObject& holder = e.scene().createObject("Holder");
    // Brings the world up to date, so the queries below start from a state in which nothing has
    // moved.
    e.frame(0.02f);
    RaycastHit hit;
    // The second pass asks again with nothing changed and must get the same answer.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(physics().raycast({0, 0, -5}, {0, 0, 1}, hit));
        EXPECT_NEAR(hit.distance, 14.5f, kTolerance);
    }
    // The last argument keeps the world position, so the hit must not change although the parent
    // does.
    box.transform().setParent(&holder.transform(), true);
    ASSERT_TRUE(physics().raycast({0, 0, -5}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 14.5f, kTolerance) << "the world position stays";
    holder.transform().setLocalEulerAngles({0, 90, 0});
    EXPECT_FALSE(physics().raycast({0, 0, -5}, {0, 0, 1}, hit)) << "turned away to +x";
    // A quarter turn about y carries the box from (0, 0, 10) to (10, 0, 0), so a ray along x finds
    // it at 9.5 + 5 = 14.5.
    ASSERT_TRUE(physics().raycast({-5, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.gameObject(), &box);
    EXPECT_NEAR(hit.distance, 14.5f, kTolerance);
    // Settles the turn, so the parent's scale is the only change the next query has to notice.
    e.frame(0.02f);
    holder.transform().setLocalScale(glm::vec3(2));
    ASSERT_TRUE(physics().raycast({-5, 0, 0}, {1, 0, 0}, hit));
    // Scaling the parent moves the child too: the centre goes to x = 20 and the half size to 1, so
    // the face at 19 is 24 from x = -5.
    EXPECT_NEAR(hit.distance, 24.0f, kTolerance) << "at x = 20, twice the size";
}

TEST_F(RaycastTest, LinecastAndMaxDistanceStopWhereAsked) {
    boxObject(e, "Box", {0, 0, 10});
    RaycastHit hit;
    // The front face is at 9.5, so the lengths 9.4 and 9.6 lie just short of it and just past it.
    EXPECT_FALSE(physics().linecast({0, 0, 0}, {0, 0, 9.4f}, hit));
    ASSERT_TRUE(physics().linecast({0, 0, 0}, {0, 0, 9.6f}, hit));
    EXPECT_NEAR(hit.distance, 9.5f, kTolerance);
    EXPECT_FALSE(physics().raycast({0, 0, 0}, {0, 0, 1}, hit, 9.4f));
    EXPECT_TRUE(physics().raycast({0, 0, 0}, {0, 0, 1}, hit, 9.6f));
    EXPECT_FALSE(physics().raycast({0, 0, 0}, {0, 0, -1}, hit)) << "behind the origin";
    EXPECT_FALSE(physics().raycast({0, 0, 0}, {0, 0, 0}, hit)) << "no direction";
    // Equal end points give neither a direction nor a length, and the answer is a miss.
    EXPECT_FALSE(physics().linecast({0, 0, 0}, {0, 0, 0}, hit));
}

TEST_F(RaycastTest, ARayStartingInsideAShapeGoesOnToTheNext) {
    // Covers -2 to 2 on each axis, so the ray starts at its centre. Neither the start nor the way
    // out at z = 2 counts as a hit.
    boxObject(e, "Inside", {0, 0, 0}, {4, 4, 4});
    GameObject& next = boxObject(e, "Next", {0, 0, 10});
    RaycastHit hit;
    ASSERT_TRUE(physics().raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject(), &next);
}

TEST_F(RaycastTest, FarAwayRaysKeepTheirPrecision) {
    boxObject(e, "Box", {0, 0, 5000});
    RaycastHit hit;
    ASSERT_TRUE(physics().raycast({0, 0, 4000}, {0, 0, 1}, hit));
    // Looser than kTolerance because neighbouring floats near 5000 are about 0.0005 apart, so 1e-3
    // would allow only two such steps.
    EXPECT_NEAR(hit.distance, 999.5f, 1e-2f);
    EXPECT_NEAR(hit.point.z, 4999.5f, 1e-2f);
}

} // namespace
