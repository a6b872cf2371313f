/*
 * Checks that colliders follow their transform, their fields and the life of their object inside
 * the physics world. Expectations are read from a collider's bounds or from rays shot along z,
 * whose hit distance tells where the near face is. Changes of scale or fields, and the removal of
 * an object, are followed by a frame before the next ray, so that the world has taken them over.
 */
#include "engine/core/Registry.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/PhysicsTestHelpers.h"

#include <gtest/gtest.h>

using engine::BoxCollider;
using engine::GameObject;
using engine::RaycastHit;

namespace {

constexpr float kTolerance = 1e-3f;

void expectBounds(const engine::Bounds& b, glm::vec3 min, glm::vec3 max, const char* what) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(b.min[i], min[i], kTolerance) << what << " min " << i;
        EXPECT_NEAR(b.max[i], max[i], kTolerance) << what << " max " << i;
    }
}

struct ColliderTest : ::testing::Test {
    engine::Engine e;
    void SetUp() override { testsupport::quiet(e); }
};

TEST_F(ColliderTest, BoundsAreInWorldSpace) {
    GameObject& box = physicstest::boxObject(e, "Box", {1, 2, 3}, {2, 1, 4});
    // A quarter turn about y swaps the x and z extents of 2 and 4: x becomes 1 ± 2 and z becomes 3
    // ± 1, while y stays 2 ± 0.5.
    box.transform().setEulerAngles({0, 90, 0});
    expectBounds(box.getComponent<BoxCollider>()->bounds(), {-1, 1.5f, 2}, {3, 2.5f, 4},
                 "box turned a quarter");

    GameObject& ball = e.scene().createObject("Ball");
    // A sphere stays round under uneven scale and takes the largest factor: radius 0.5 * 3 = 1.5.
    // Its centre is scaled per axis, so y is 1 * 3 = 3 and the bounds run from 1.5 to 4.5.
    ball.transform().setLocalScale({1, 3, 2});
    ball.addComponent<engine::SphereCollider>().center = {0, 1, 0};
    expectBounds(ball.getComponent<engine::SphereCollider>()->bounds(), {-1.5f, 1.5f, -1.5f},
                 {1.5f, 4.5f, 1.5f}, "ball");

    box.getComponent<BoxCollider>()->setEnabled(false);
    expectBounds(box.getComponent<BoxCollider>()->bounds(), {0, 0, 0}, {0, 0, 0}, "disabled");
}

TEST_F(ColliderTest, ScaleAnimationResizesTheShape) {
    GameObject& box = physicstest::boxObject(e, "Box", {0, 0, 10});
    RaycastHit hit;
    // Zero comes before the last scale, so the box must vanish from the world and then come back.
    // At scale 3 the near face is at 10 - 1.5 = 8.5.
    for (const float scale : {1.0f, 0.5f, 3.0f, 0.0f, 2.0f}) {
        box.transform().setLocalScale(glm::vec3(scale));
        e.frame(0.02f);
        if (scale == 0) {
            EXPECT_FALSE(e.physics().raycast({0, 0.1f, 0}, {0, 0, 1}, hit, 20)) << "a box scaled to nothing";
            continue;
        }
        ASSERT_TRUE(e.physics().raycast({0, 0, 0}, {0, 0, 1}, hit)) << scale;
        EXPECT_NEAR(hit.distance, 10 - 0.5f * scale, kTolerance) << scale;
    }
}

TEST_F(ColliderTest, InstantiatedCopiesHaveBodiesOfTheirOwn) {
    GameObject& original = physicstest::boxObject(e, "Crate", {0, 0, 10});
    original.getComponent<BoxCollider>()->isTrigger = true;
    // The offset puts the copy's near face at 5 + 1 - 0.5 = 5.5, so a hit there shows that the
    // field was copied. Both boxes are triggers, and rays still hit them.
    original.getComponent<BoxCollider>()->center = {0, 0, 1};
    GameObject& copy = e.scene().instantiate(original, {0, 0, 5}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(e.physics().colliderCount(), 2u);
    EXPECT_TRUE(copy.getComponent<BoxCollider>()->isTrigger);
    RaycastHit hit;
    ASSERT_TRUE(e.physics().raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject(), &copy);
    EXPECT_NEAR(hit.distance, 5.5f, kTolerance);
    e.scene().destroy(copy);
    e.frame(0.02f);
    ASSERT_TRUE(e.physics().raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject(), &original);
}

TEST_F(ColliderTest, RegisteredForSceneFilesWithTheirFields) {
    engine::ComponentRegistry registry;
    engine::registerPhysicsComponents(registry);
    const std::vector<std::pair<const char*, std::vector<const char*>>> expected = {
        {"BoxCollider", {"isTrigger", "center", "size"}},
        {"SphereCollider", {"isTrigger", "center", "radius"}},
        {"CapsuleCollider", {"isTrigger", "center", "radius", "height", "direction"}},
        {"MeshCollider", {"isTrigger", "center", "vertices", "triangles"}},
        {"Rigidbody", {"isKinematic"}},
    };
    for (const auto& [name, fields] : expected) {
        auto made = registry.make(name);
        ASSERT_NE(made, nullptr) << name;
        EXPECT_STREQ(made->typeName(), name);
        EXPECT_EQ(registry.orderOf(name), 0);
        engine::FieldList list;
        made->reflect(list);
        // Names are compared by position, so the order of the calls in reflect() counts. The sizes
        // are asserted first to keep the indexing in range.
        ASSERT_EQ(list.fields.size(), fields.size()) << name;
        for (std::size_t i = 0; i < fields.size(); ++i) EXPECT_EQ(list.fields[i].name, fields[i]) << name;
    }
    // A field set through reflection (as the inspector does) reaches the shape at the next tick.
    GameObject& o = e.scene().createObject("Reflected");
    auto& box = o.addComponent<BoxCollider>();
    engine::FieldList list;
    box.reflect(list);
    *static_cast<glm::vec3*>(list.find("size")->ptr) = {1, 1, 6};
    e.frame(0.02f);
    RaycastHit hit;
    // Size 6 along z puts the near face at -3, which is 7 away from the ray's start at -10.
    ASSERT_TRUE(e.physics().raycast({0, 0, -10}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 7, kTolerance);
}

} // namespace
