// The props that turn by themselves: rotateTiles at a steady 100 degrees a second, the pursuer's
// siren easing its turn per physics tick from 0 towards 8 degrees; both about their own up axis.
#include "engine/core/Transform.h"
#include "game/setpieces/SirenRotateCS.h"
#include "game/setpieces/TerrainRand.h"
#include "game/setpieces/rotateTiles.h"
#include "tests/game/setpieces/SetPieceScene.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace {

// The object's turn about its own up axis since it had the rotation `from`, in degrees.
float turnedAbout(const engine::Transform& t, const glm::quat& from) {
    // The turn since `from`, expressed in the object's own starting frame. A turn by angle a about
    // up is the quaternion with y = sin(a / 2) and w = cos(a / 2), so for 50 degrees atan2 gives
    // 25 and doubling restores 50. A quaternion and its negative are the same rotation, so the
    // result may be off by a whole 360 degrees.
    const glm::quat local = glm::inverse(from) * t.rotation();
    EXPECT_NEAR(glm::length(glm::vec3(local.x, local.z, 0)), 0, 1e-4f) << "turned about its own up axis only";
    return glm::degrees(2 * std::atan2(local.y, local.w));
}

// Reads a private field through the component's reflection. The cast relies on the named field
// being a float; an unknown name fails the test and yields 0.
float privateFloat(engine::Component& c, std::string_view name) {
    engine::FieldList fields;
    c.reflect(fields);
    const engine::FieldRef* f = fields.find(name);
    EXPECT_NE(f, nullptr) << name;
    return f ? *static_cast<float*>(f->ptr) : 0;
}

TEST(RotateTilesTest, TurnsAHundredDegreesASecondAboutItsOwnUpAxis) {
    struct Case {
        float dt;
        int frames;
    };
    // The expected turns are 50, 50 and 30 degrees. The first two cover the same half second with
    // different frame lengths, so a turn that ignored the frame time would fail.
    for (const Case c : {Case{0.02f, 25}, Case{0.05f, 10}, Case{0.01f, 30}}) {
        setpiecetest::SetPieceScene s;
        engine::GameObject& prop = s.object("Tile");
        prop.transform().setEulerAngles({30, 0, 20}); // tilted: its own up is not the world's
        const glm::quat from = prop.transform().rotation();
        const glm::vec3 up = prop.transform().up();
        prop.addComponent<lanechase::rotateTiles>();
        s.frames(c.frames, c.dt);
        EXPECT_NEAR(turnedAbout(prop.transform(), from), 100 * c.dt * c.frames, 0.05f) << "dt " << c.dt;
        EXPECT_NEAR(glm::distance(prop.transform().up(), up), 0, 1e-4f);
    }
}

TEST(SirenRotateTest, TheTurnPerTickEasesFromNothingTowardsEightDegrees) {
    setpiecetest::SetPieceScene s;
    engine::GameObject& siren = s.object("Siren");
    siren.transform().setEulerAngles({0, 0, 15});
    const glm::quat from = siren.transform().rotation();
    auto& spin = siren.addComponent<lanechase::SirenRotateCS>();
    EXPECT_EQ(privateFloat(spin, "fBackgroundRotateValue"), 0);

    float turn = 0;
    float total = 0;
    for (int tick = 1; tick <= 15; ++tick) {
        s.frames(1);
        // The same easing worked out beside the component: each tick closes a fiftieth of the gap
        // to 8, giving 0.16, then 0.3168, and about 2.09 after 15 ticks.
        turn += (8 - turn) * setpiecetest::kTick;
        total += turn;
        EXPECT_NEAR(privateFloat(spin, "fBackgroundRotateValue"), turn, 1e-4f) << "tick " << tick;
    }
    // The object has turned by the sum of the per-tick turns, about 17.5 degrees. The remainder
    // removes any whole turn that the quaternion's sign adds.
    EXPECT_NEAR(std::remainder(turnedAbout(siren.transform(), from) - total, 360.0f), 0, 0.01f);

    engine::FieldList fields;
    spin.reflect(fields);
    const engine::FieldRef* own = fields.find("tBackgroundRotation");
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->access, engine::Access::Private);
    // The reflected pointer addresses the field, and the field is itself a pointer, hence the
    // double indirection.
    EXPECT_EQ(*static_cast<engine::Transform**>(own->ptr), &siren.transform());

    s.frames(500); // ten seconds on, close to full speed
    EXPECT_NEAR(privateFloat(spin, "fBackgroundRotateValue"), 8, 0.01f);
}

TEST(SirenRotateTest, ItTurnsOnlyInPhysicsTicks) {
    setpiecetest::SetPieceScene s;
    engine::GameObject& siren = s.object("Siren");
    auto& spin = siren.addComponent<lanechase::SirenRotateCS>();
    // Ten frames make 0.05 s, which holds two ticks of 0.02 s with 0.01 s left over. The value is
    // then 8 * (1 - 0.9604) = 0.3168; easing once per frame would give about 1.46.
    s.frames(10, 0.005f); // two whole ticks' worth of time
    EXPECT_NEAR(privateFloat(spin, "fBackgroundRotateValue"), 8 * (1 - 0.98f * 0.98f), 1e-4f);
}

TEST(TerrainRandTest, CarriesItsScatteringSettingsWithTheirStartingValues) {
    lanechase::TerrainRand t;
    EXPECT_EQ(t.count, 1000);
    EXPECT_EQ(t.objectTemplate, nullptr);
    engine::FieldList fields;
    t.reflect(fields);
    const std::vector<std::string_view> names{"objectTemplate", "count", "randomRotationX", "randomRotationY",
                                              "randomRotationZ"};
    // The sizes are compared first, so the loop below cannot index past the reflected fields.
    // Names are then matched by position, which makes their order part of the check.
    ASSERT_EQ(fields.fields.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(fields.fields[i].name, names[i]);
        EXPECT_EQ(fields.fields[i].access, engine::Access::Public);
    }
}

} // namespace
