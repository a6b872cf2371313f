/*
 * Pins down how the rider's path turns a distance along a patch into a midpoint, a direction and a
 * heading, and how it moves on to the next patch once the distance reaches the end. The static
 * angle and rotation helpers are tested alone; the other cases load control-point tables, by hand
 * or through a TrackScene that ties the path to the patch randomizer. Scene tests register their
 * patch templates, call buildPlayer, and then read the path. Path lengths are static members
 * shared between scenes, so expected lengths are taken after that build.
 */
#include "game/track/CheckPointsMainCS.h"
#include "tests/game/track/TrackScene.h"

#include <cmath>
#include <gtest/gtest.h>

using lanechase::CheckPointsMainCS;
using lanechase::PathLineDrawerCS;
using tracktest::TrackScene;

namespace {

constexpr float kQuarter = 1.5707963f * 57.3f; // a right angle with the track's factor: 90.0066

// The heading the point query reports for a straight table along `direction`.
float headingOf(const glm::vec3& direction) {
    // No scene is needed: the table is filled directly from three collinear points, so the tangent
    // at the middle has the requested direction. The returned point is dropped, because the query
    // is made for its side effect of storing the heading that getWaypointAngle then returns.
    CheckPointsMainCS path;
    path.CPPositions = PathLineDrawerCS::PathControlPointGenerator(
        std::vector<glm::vec3>{glm::vec3(0), direction, 2.0f * direction});
    path.getCurrentWSPointBasedOnPercent(0.5f);
    return path.getWaypointAngle();
}

} // namespace

TEST(CheckPointsMainCSTest, HeadingOfAVectorUsesTheFactor573) {
    // Angles grow from +x towards +z, and a negative z is reported the long way round: (0, 0, -1)
    // gives 360 - 90.0066 = 269.9934.
    EXPECT_FLOAT_EQ(CheckPointsMainCS::PosAngleofVector({1, 0, 0}), 0.0f);
    EXPECT_NEAR(CheckPointsMainCS::PosAngleofVector({0, 0, 1}), kQuarter, 1e-3f) << "not exactly 90";
    EXPECT_NEAR(CheckPointsMainCS::PosAngleofVector({0, 0, -1}), 360.0f - kQuarter, 1e-3f) << "[0, 360)";
    EXPECT_FLOAT_EQ(CheckPointsMainCS::PosAngleofVector({0, 0, 0}), 0.0f) << "the zero vector";
}

TEST(CheckPointsMainCSTest, WaypointHeadingIsFoldedIntoMinus180To180) {
    struct Case {
        glm::vec3 direction;
        float heading;
    };
    // Here the angle is signed: (-100, 0, -100) expects -1.5 × 90.0066, about -135.01, where the
    // unfolded angle would be about 224.99.
    const Case cases[] = {
        {{100, 0, 0}, 0.0f},
        {{0, 0, 100}, kQuarter},
        {{0, 0, -100}, -kQuarter},
        {{100, 0, 100}, 0.5f * kQuarter},
        {{-100, 0, -100}, -1.5f * kQuarter},
        {{-100, 0, 100}, 1.5f * kQuarter},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(headingOf(c.direction), c.heading, 0.01f) << c.direction.x << ", " << c.direction.z;
    // Around -x the heading stays in (-180, 180] whichever side of the axis the tangent leans.
    for (float z : {-1.0f, -0.01f, 0.0f, 0.01f, 1.0f}) {
        // With the factor 57.3 a half turn measures about 180.013, so a tangent straight along -x
        // has to wrap to about -179.987 to meet the upper bound. A lean of 1 in 100 turns it by
        // about 0.573 degrees, hence the tolerance of 0.6.
        const float h = headingOf({-100, 0, z});
        EXPECT_GT(h, -180.0f) << z;
        EXPECT_LE(h, 180.0f) << z;
        EXPECT_NEAR(std::fabs(h), 180.0f, 0.6f) << z;
    }
}

TEST(CheckPointsMainCSTest, RotatesAboutTheVerticalAndDropsTheHeight) {
    // The angle is divided by 57.3 before sine and cosine, so 90 stops just short of a right angle
    // and x keeps about 0.001. Positive angles turn +x towards +z, as in the heading helper.
    const glm::vec3 r = CheckPointsMainCS::RotateY0Vector({10, 5, 0}, 90);
    EXPECT_NEAR(r.x, 10.0f * std::cos(90.0f / 57.3f), 1e-4f);
    EXPECT_NEAR(r.z, 10.0f * std::sin(90.0f / 57.3f), 1e-4f);
    EXPECT_EQ(r.y, 0.0f);
    const glm::vec3 back = CheckPointsMainCS::RotateY0Vector(r, -90);
    EXPECT_NEAR(back.x, 10.0f, 1e-3f);
    EXPECT_NEAR(back.z, 0.0f, 1e-3f);
}

TEST(CheckPointsMainCSTest, StartUpLoadsTheStartPatchAndTheNextOneShiftedIntoPlace) {
    TrackScene s;
    auto& start = s.addPatchTemplate("Start");
    auto& bend = s.addPatchTemplate("Bend", 300);
    CheckPointsMainCS::fPathLength = 1; // left over from an earlier scene
    s.buildPlayer(start, {&bend});
    EXPECT_EQ(s.path->PatchNumber, 1);
    EXPECT_FLOAT_EQ(s.path->getCurrentAngle(), 90.0f) << "set on every current load";
    EXPECT_FLOAT_EQ(CheckPointsMainCS::fPathLength, TrackScene::lengthOf(start));
    EXPECT_FLOAT_EQ(CheckPointsMainCS::fNextPathLength, TrackScene::lengthOf(bend));
    const auto& startTable =
        start.findChild("CheckPoints")->getComponent<PathLineDrawerCS>()->Parameterized_CPPositions;
    const auto& bendTable =
        bend.findChild("CheckPoints")->getComponent<PathLineDrawerCS>()->Parameterized_CPPositions;
    ASSERT_EQ(s.path->CPPositions.size(), 53u);
    ASSERT_EQ(s.path->NextCPPositions.size(), 53u);
    // The current table must match its template unshifted. The next one is moved 3000 along x,
    // because the second patch begins where the first ends.
    for (std::size_t i = 0; i < 53; ++i) {
        EXPECT_EQ(s.path->CPPositions[i], startTable[i]);
        EXPECT_EQ(s.path->NextCPPositions[i], bendTable[i] + glm::vec3(3000, 0, 0));
    }
    // The groups must belong to the placed patch instances, not to the templates whose tables were
    // just compared.
    EXPECT_EQ(s.path->goCPsGroup, s.patches->getCurrentPatch()->findChild("CheckPoints"));
    EXPECT_EQ(s.path->tNextCPsGroup, &s.patches->getNextPatch()->findChild("CheckPoints")->transform());
}

TEST(CheckPointsMainCSTest, AdvancingReportsThePointAndHeadingAtTheNewDistance) {
    TrackScene s;
    auto& bend = s.addPatchTemplate("Bend", 300);
    s.buildPlayer(bend, {&bend});
    const float length = CheckPointsMainCS::fPathLength;
    const float d = s.path->SetNextMidPointandRotation(700, 50);
    EXPECT_FLOAT_EQ(d, 750);
    EXPECT_FLOAT_EQ(s.path->CurrentPercent, 750 / length);
    const glm::vec3 p = CheckPointsMainCS::Interp(s.path->CPPositions, 750 / length);
    EXPECT_EQ(s.path->getCurrentMidPoint(), glm::vec2(p.x, p.z));
    // The direction is the difference of two samples, 0.001 of the path either side of the point,
    // so its length depends on that gap. The exact comparison needs the same two samples
    // subtracted in the same order.
    const glm::vec3 tangent = CheckPointsMainCS::Interp(s.path->CPPositions, 750 / length + 0.001f) -
                              CheckPointsMainCS::Interp(s.path->CPPositions, 750 / length - 0.001f);
    EXPECT_EQ(s.path->getCurrentDirection(), tangent) << "not normalised";
    EXPECT_GT(s.path->getCurrentAngle(), 5.0f) << "the first half of a left bend turns towards +z";
    EXPECT_NEAR(s.path->getCurrentAngle(), CheckPointsMainCS::PosAngleofVector(tangent), 1e-4f);
    EXPECT_EQ(s.path->PatchNumber, 1) << "no switch";
}

TEST(CheckPointsMainCSTest, SwitchesAtTheEndAndCarriesTheDistanceOn) {
    struct Case {
        float d, v;
        bool switches;
        float result; // new distance
    };
    // The end is tested on the distance after the advance. A switch takes off the old length and
    // adds the advance a second time: 3190 + 10 = 3200, less 3000 leaves 200, plus 10 gives 210.
    const Case cases[] = {
        {2999.0f, 1.0f, true, 1.0f},     // exactly at the end: a switch, the advance applied again
        {2999.6f, 0.1f, false, 2999.7f}, // just short of it
        {3190.0f, 10.0f, true, 210.0f},  // 200 past the end, plus this tick's advance once more
    };
    for (const Case& c : cases) {
        TrackScene s;
        auto& start = s.addPatchTemplate("Start");
        auto& bend = s.addPatchTemplate("Bend", 300);
        s.buildPlayer(start, {&bend});
        ASSERT_FLOAT_EQ(CheckPointsMainCS::fPathLength, 3000.0f);
        // Taken before the call, because the switch makes this very patch the current one.
        engine::GameObject* second = s.patches->getNextPatch();
        const float d = s.path->SetNextMidPointandRotation(c.d, c.v);
        EXPECT_NEAR(d, c.result, 1e-3f) << c.d << " + " << c.v;
        EXPECT_EQ(s.path->PatchNumber, c.switches ? 2 : 1) << c.d;
        EXPECT_EQ(s.patches->getCurrentPatch() == second, c.switches) << c.d;
        if (!c.switches) continue;
        EXPECT_FLOAT_EQ(CheckPointsMainCS::fPathLength, TrackScene::lengthOf(bend));
        // The percentage has to be based on the new patch's length, not on that of the patch just
        // left. Below, x is compared loosely because distance runs along the curve, not along the
        // axis.
        EXPECT_NEAR(s.path->CurrentPercent, c.result / TrackScene::lengthOf(bend), 1e-6f);
        const glm::vec3 onNew = CheckPointsMainCS::Interp(s.path->CPPositions, s.path->CurrentPercent);
        EXPECT_EQ(s.path->getCurrentMidPoint(), glm::vec2(onNew.x, onNew.z)) << "on the new patch";
        EXPECT_NEAR(onNew.x, 3000.0f + c.result, 10.0f);
        EXPECT_FLOAT_EQ(s.patches->getCoveredDistance(), 3000.0f);
    }
}

TEST(CheckPointsMainCSTest, TablesAreShiftedByThePatchCountAfterEverySwitch) {
    TrackScene s;
    auto& start = s.addPatchTemplate("Start");
    auto& bend = s.addPatchTemplate("Bend", -200);
    s.buildPlayer(start, {&bend});
    const auto& table =
        bend.findChild("CheckPoints")->getComponent<PathLineDrawerCS>()->Parameterized_CPPositions;
    for (int n = 1; n <= 6; ++n) {
        // Starting 1 short of the end and advancing by 2 forces one switch per pass. The length is
        // read afresh because the first pass leaves the start patch and the later ones leave a
        // bend.
        s.path->SetNextMidPointandRotation(CheckPointsMainCS::fPathLength - 1, 2);
        const float shift = 3000.0f * static_cast<float>(n);
        // After n switches the current table sits at n × 3000 and the next at (n + 1) × 3000, so
        // 9000 and 12000 for n = 3. Shifting an already shifted table would drift away from this.
        EXPECT_EQ(s.path->CPPositions[20], table[20] + glm::vec3(shift, 0, 0)) << n << " switches";
        EXPECT_EQ(s.path->NextCPPositions[20], table[20] + glm::vec3(shift + 3000, 0, 0)) << n << " switches";
        EXPECT_FLOAT_EQ(s.patches->getCurrentPatch()->transform().position().x, shift)
            << "placed where it is walked";
        EXPECT_FLOAT_EQ(s.patches->getNextPatch()->transform().position().x, shift + 3000);
        // The rider gets 100 units into each new patch, so the one behind goes as in play.
        s.player->transform().setPosition({shift + 150, 0, 0});
        s.e.frame(0);
    }
}

TEST(CheckPointsMainCSTest, PointQueriesAnswerOnTheCurrentOrTheNextPatch) {
    TrackScene s;
    auto& start = s.addPatchTemplate("Start");
    auto& bend = s.addPatchTemplate("Bend", 300);
    s.buildPlayer(start, {&bend});
    const glm::vec3 here = s.path->getCurrentWSPointBasedOnPercent(0.5f);
    EXPECT_NEAR(here.x, 1500.0f, 0.5f);
    EXPECT_NEAR(s.path->getWaypointAngle(), 0.0f, 1e-3f);
    // Both queries store their heading in the same place, so getWaypointAngle describes the point
    // asked for last and must be read before the next query.
    const glm::vec3 ahead = s.path->getNextWSPointBasedOnPercent(0.25f);
    EXPECT_GT(ahead.x, 3000.0f + 600.0f);
    EXPECT_GT(ahead.z, 100.0f);
    EXPECT_GT(s.path->getWaypointAngle(), 10.0f) << "the heading where the next patch bends";
    const glm::vec3 past = s.path->getNextWSPointBasedOnPercent(1.05f);
    EXPECT_GT(past.x, 6000.0f) << "a point beyond the patch end lies on the curve's extension";
}

TEST(CheckPointsMainCSTest, APatchWithoutACheckpointGroupIsReportedAndKeepsTheEarlierGroup) {
    TrackScene s;
    auto& start = s.addPatchTemplate("Start");
    auto root = std::make_unique<engine::GameObject>("Bare");
    root->createChild("Road");
    auto& bare = s.e.templates().add("Bare", std::move(root));
    s.buildPlayer(start, {&bare});
    EXPECT_EQ(s.path->goNextCPsGroup, nullptr);
    EXPECT_TRUE(s.e.log().contains("EXCEPTION: a patch has no child named \"CheckPoints\""));
    EXPECT_TRUE(s.path->NextCPPositions.empty());
    // Walking on over it does not crash; the path keeps the group of the start patch.
    const float d = s.path->SetNextMidPointandRotation(2999, 5);
    // 2999 + 5 passes the end, so the patch without a table becomes the current one and the start
    // patch the previous one.
    EXPECT_TRUE(std::isfinite(d));
    EXPECT_EQ(s.path->goCPsGroup, s.patches->goPreviousPatch->findChild("CheckPoints"));
}
