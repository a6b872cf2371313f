/*
 * Checks the maths of Transform: the sign and order of its rotations, how a child's world position
 * follows from its parent's, and that paired conversions undo each other. The objects are created
 * directly, without an engine or a scene. Vectors are compared within a small tolerance, since the
 * results pass through floating-point sines and matrices.
 */
#include "engine/core/Transform.h"
#include "engine/core/GameObject.h"

#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

using engine::GameObject;

namespace {

void expectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(TransformTest, PositiveTurnAboutYFollowsTheLeftHandedConvention) {
    GameObject o;
    o.transform().setEulerAngles({0, 30, 0});
    const float c = std::cos(glm::radians(30.0f)), s = std::sin(glm::radians(30.0f));
    // At 30 degrees c is about 0.866 and s is 0.5, so forward swings from +z towards +x, to (0.5,
    // 0, 0.866), and right swings towards -z.
    expectNear(o.transform().right(), {c, 0, -s});
    expectNear(o.transform().forward(), {s, 0, c});
    expectNear(o.transform().up(), {0, 1, 0});
}

TEST(TransformTest, EulerAnglesRoundTripInZxyOrder) {
    // The set includes turns of 180 and more, and a pitch of 80, close to the 90 at which yaw and
    // roll can no longer be told apart.
    const glm::vec3 cases[] = {{10, 20, 30}, {0, 270, 0},   {45, 0, 0},
                               {0, 0, 90},   {350, 180, 5}, {80, 10, 20}};
    for (const auto& c : cases) {
        GameObject o;
        o.transform().setLocalEulerAngles(c);
        GameObject p;
        p.transform().setLocalRotation(engine::quatFromEuler(o.transform().localEulerAngles()));
        // Compare rotations, not angle triples (several triples name one rotation).
        expectNear(p.transform().forward(), o.transform().forward());
        // Forward and up together fix a rotation; forward alone would not notice a wrong roll.
        expectNear(p.transform().up(), o.transform().up());
    }
    GameObject o;
    o.transform().setLocalEulerAngles({10, 20, 30});
    expectNear(o.transform().localEulerAngles(), {10, 20, 30}, 1e-3f);
    // Z first, then X, then Y: the roll about z turns right to up, and the yaw about y keeps it there.
    o.transform().setLocalEulerAngles({0, 90, 90});
    expectNear(o.transform().right(), glm::vec3(0, 1, 0));
}

TEST(TransformTest, ChildFollowsParentAndKeepsWorldPlaceWhenReparented) {
    GameObject parent("P");
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setEulerAngles({0, 90, 0});
    parent.transform().setLocalScale({2, 2, 2});
    GameObject& child = parent.addChild(std::make_unique<GameObject>("C"));
    child.transform().setLocalPosition({1, 0, 0});
    // +x of a parent turned 90 about y points along -z; scaled by 2.
    expectNear(child.transform().position(), {10, 0, -2});
    parent.transform().setPosition({0, 5, 0});
    expectNear(child.transform().position(), {0, 5, -2}); // the cached world matrix follows the parent

    GameObject other("O");
    // The world position has to survive the change of parent. The new parent sits at the origin
    // without turn or scale, so the child's position stays (0, 5, -2) although the old parent's
    // scale of 2 and its turn no longer apply.
    child.transform().setParent(&other.transform());
    expectNear(child.transform().position(), {0, 5, -2});
    EXPECT_EQ(parent.childCount(), 0);
    EXPECT_EQ(other.childCount(), 1);
    EXPECT_EQ(child.parent(), &other);
}

TEST(TransformTest, FindWalksChildPathsAndRejectsCycles) {
    GameObject root("Root");
    GameObject& a = root.addChild(std::make_unique<GameObject>("HUD Group"));
    GameObject& b = a.addChild(std::make_unique<GameObject>("Pause"));
    EXPECT_EQ(root.findChild("HUD Group/Pause"), &b);
    EXPECT_EQ(root.findChild("HUD Group/Nope"), nullptr);
    // An empty path finds nothing; it does not mean the object itself.
    EXPECT_EQ(root.findChild(""), nullptr);
    // Pause lies below Root, so this would close a loop. The call leaves Root without a parent.
    root.transform().setParent(&b.transform());
    EXPECT_EQ(root.parent(), nullptr) << "an object cannot become its own descendant's child";
}

TEST(TransformTest, InverseTransformPointUndoesTransformPoint) {
    GameObject o;
    o.transform().setPosition({3, -2, 7});
    o.transform().setEulerAngles({15, 40, -20});
    // The uneven scale matters: with a turn in between, an inverse that undid move, turn and scale
    // in the wrong order would give a different point.
    o.transform().setLocalScale({1, 3, 0.5f});
    const glm::vec3 p(4, 5, 6);
    expectNear(o.transform().inverseTransformPoint(o.transform().transformPoint(p)), p);
}

TEST(TransformTest, LookAtPointsForwardAtTheTarget) {
    GameObject o;
    o.transform().setPosition({0, 0, 0});
    // The target's distance must not matter: (10, 0, 10) and (1, 0, 1) normalise to the same
    // direction, about (0.707, 0, 0.707).
    o.transform().lookAt({10, 0, 10});
    expectNear(o.transform().forward(), glm::normalize(glm::vec3(1, 0, 1)));
    expectNear(o.transform().up(), {0, 1, 0});
}

} // namespace
