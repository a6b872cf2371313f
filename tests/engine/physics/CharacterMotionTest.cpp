#include "engine/physics/CharacterMotion.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "tests/engine/physics/PhysicsTestHelpers.h"

#include <gtest/gtest.h>

namespace {

using engine::CharacterMotion;
using physicstest::boxObject;

// A floor whose top is y = 0 and a character of radius 0.5, height 2, standing on it at the origin.
struct Walk : ::testing::Test {
    engine::Engine e;
    CharacterMotion* motion = nullptr;

    void SetUp() override {
        e.log().setSink(nullptr);
        boxObject(e, "floor", {0, -0.5f, 0}, {40, 1, 40});
        engine::GameObject& c = e.scene().createObject("walker");
        c.addComponent<engine::CapsuleCollider>();
        motion = &c.addComponent<CharacterMotion>();
        e.frame(0.02f);
    }
    glm::vec3 at() const { return motion->transform().position(); }
};

TEST_F(Walk, MovesFreelyOverOpenGroundAndStaysOnIt) {
    const int flags = motion->move({1, -0.2f, 0.5f});
    EXPECT_NEAR(at().x, 1, 1e-4);
    EXPECT_NEAR(at().z, 0.5f, 1e-4);
    EXPECT_NEAR(at().y, 0, 1e-4);
    EXPECT_EQ(flags, CharacterMotion::Below);
    EXPECT_TRUE(motion->isGrounded());
    EXPECT_NEAR(motion->velocity().x, 1 / 0.02f, 1e-2);
}

TEST_F(Walk, StopsAgainstAWallAndSlidesAlongIt) {
    boxObject(e, "wall", {3, 2, 0}, {1, 4, 40}); // its face at x = 2.5
    int flags = motion->move({5, 0, 0});
    EXPECT_NEAR(at().x, 2.5f - 0.5f - motion->skinWidth, 1e-3);
    EXPECT_NE(flags & CharacterMotion::Sides, 0);

    // Heading into the wall at 45 degrees: the part along the wall is kept, the part into it lost.
    motion->transform().setPosition({0, 0, 0});
    flags = motion->move({4, 0, 4});
    EXPECT_LE(at().x, 2.5f - 0.5f + 1e-3f);
    EXPECT_NEAR(at().z, 4, 0.05);
    EXPECT_NE(flags & CharacterMotion::Sides, 0);
}

TEST_F(Walk, GoesThroughTriggersAndIgnoresItsOwnCollider) {
    engine::GameObject& zone = boxObject(e, "zone", {2, 1, 0}, {1, 2, 4});
    zone.getComponent<engine::BoxCollider>()->setTrigger(true);
    motion->getComponent<engine::CapsuleCollider>()->radius = 3; // wider than the character
    motion->move({4, 0, 0});
    EXPECT_NEAR(at().x, 4, 1e-4);
}

struct Ledge {
    const char* name;
    float stepHeight; // a block starting at x = 1.5, this high
    float expectedX;  // where the character ends up after a move of 3 along x
    float expectedY;
};

class Ledges : public Walk, public ::testing::WithParamInterface<Ledge> {};

TEST_P(Ledges, ClimbsWhatIsLowEnoughAndIsStoppedByTheRest) {
    const Ledge l = GetParam();
    boxObject(e, "step", {11.5f, l.stepHeight / 2, 0}, {20, l.stepHeight, 40});
    motion->move({3, 0, 0});
    EXPECT_NEAR(at().x, l.expectedX, 1e-3) << l.name;
    EXPECT_NEAR(at().y, l.expectedY, 1e-3) << l.name;
}

INSTANTIATE_TEST_SUITE_P(CharacterMotion, Ledges,
                         ::testing::Values(Ledge{"kerb", 0.2f, 3, 0.2f},
                                           Ledge{"wall", 1.0f, 1.5f - 0.5f - 0.05f, 0}));

TEST_F(Walk, StepsDownSmallDropsAndFallsOffHighOnes) {
    motion->transform().setPosition({0, 0.25f, 0}); // above the floor by less than a step
    EXPECT_EQ(motion->move({0, -0.1f, 0}), CharacterMotion::Below);
    EXPECT_NEAR(at().y, 0, 1e-4);

    motion->transform().setPosition({0, 3, 0});
    EXPECT_EQ(motion->move({0, -0.5f, 0}), CharacterMotion::None);
    EXPECT_NEAR(at().y, 2.5f, 1e-4);
    EXPECT_FALSE(motion->isGrounded());
}

TEST_F(Walk, RisingIsStoppedByACeiling) {
    boxObject(e, "ceiling", {0, 3, 0}, {10, 1, 10}); // underside at y = 2.5, head at 2
    const int flags = motion->move({0, 2, 0});
    EXPECT_NEAR(at().y, 0.5f - motion->skinWidth, 1e-3);
    EXPECT_NE(flags & CharacterMotion::Above, 0);
}

} // namespace
