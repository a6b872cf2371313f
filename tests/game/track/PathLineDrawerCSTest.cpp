/*
 * Checks the spline behind a patch's path, from raw checkpoints to the stored table.
 * PathControlPointGenerator adds one control point at either end, Interp evaluates the curve over
 * such a table, PathLength measures it, and ParameterizeCPs resamples it into evenly spaced
 * points. SetCPValues runs the whole chain on the children of a checkpoint group, sorting them by
 * name first. In these tables the real path runs from index 1 to size - 2; the outer entries only
 * shape the tangents.
 */
#include "game/track/PathLineDrawerCS.h"
#include "engine/core/GameObject.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using lanechase::PathLineDrawerCS;
using Authoring = PathLineDrawerCS::Authoring;

namespace {

void expectNear(const glm::vec3& a, const glm::vec3& b, float tolerance, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

// A control-point table through a bend: 0..3000 along x, 300 to the side at the middle.
std::vector<glm::vec3> bendTable() {
    std::vector<glm::vec3> path;
    for (int i = 0; i <= 20; ++i) {
        const float x = 150.0f * static_cast<float>(i);
        // The side offset is 150 * (1 - cos(2 * pi * x / 3000)): 0 at x = 0, 300 at x = 1500 and 0
        // again at x = 3000, with the curve running parallel to x at both ends.
        path.emplace_back(x, 0.0f, 150.0f * (1.0f - std::cos(2.0f * 3.14159265f * x / 3000.0f)));
    }
    return PathLineDrawerCS::PathControlPointGenerator(path);
}

// A checkpoint group (children "CP_..") under a patch root.
struct Group {
    // The declaration order matters: group is created from root and drawer from group, and members
    // are initialised from top to bottom. The pointer owns the tree that both references point
    // into.
    std::unique_ptr<engine::GameObject> root = std::make_unique<engine::GameObject>("Patch");
    engine::GameObject& group = root->createChild("CheckPoints");
    PathLineDrawerCS& drawer = group.addComponent<PathLineDrawerCS>();

    void add(const std::string& name, const glm::vec3& position) {
        group.createChild(name).transform().setLocalPosition(position);
    }
};

} // namespace

TEST(PathLineDrawerCSTest, CurvePassesThroughTheFirstAndLastCheckpointAndClampsItsParameter) {
    const std::vector<glm::vec3> t = bendTable();
    const glm::vec3 first = t[1], last = t[t.size() - 2];
    expectNear(PathLineDrawerCS::Interp(t, 0), first, 1e-4f, "t = 0");
    // The tolerance is wider than at t = 0 because single-precision rounding is coarser at
    // coordinates near 3000.
    expectNear(PathLineDrawerCS::Interp(t, 1), last, 1e-2f, "t = 1");
    expectNear(PathLineDrawerCS::Interp(t, -0.001f), first, 1e-4f, "t below 0 is clamped to 0");
    // The upper clamp is 2, not 1, so values between 1 and 2 still move along the extended curve.
    expectNear(PathLineDrawerCS::Interp(t, 5), PathLineDrawerCS::Interp(t, 2), 1e-4f,
               "t = 5 is treated as 2");
    // The table has 20 segments of about 150 units, so 0.001 of t is 0.02 of a segment, or about 3
    // units past the end.
    const glm::vec3 past = PathLineDrawerCS::Interp(t, 1.001f);
    EXPECT_GT(past.x, last.x) << "t just past 1 extrapolates beyond the last checkpoint";
    EXPECT_LT(past.x - last.x, 10.0f) << "... only slightly";
    EXPECT_GT(PathLineDrawerCS::Interp(t, 2).x, PathLineDrawerCS::Interp(t, 1.5f).x)
        << "(1, 2] keeps extending the last segment";
}

TEST(PathLineDrawerCSTest, CurveIsTheCatmullRomSegmentOfItsFourPoints) {
    // Four points give a single segment, from the second to the third, so t is also the local
    // parameter.
    const std::vector<glm::vec3> t{{0, 0, 0}, {10, 0, 0}, {20, 0, 10}, {30, 0, 10}};
    // One segment: u = t; the midpoint of b..c with tangents (c - a)/2 and (d - b)/2.
    const glm::vec3 mid = PathLineDrawerCS::Interp(t, 0.5f);
    expectNear(mid, {15, 0, 5}, 1e-4f, "symmetric segment midpoint");
    // At the midpoint the two equal tangents cancel out, so only an off-centre point shows how
    // they are weighted. Here z comes to 0.5 * (-20/64 + 30/16 + 10/4) = 2.03, where a straight
    // line would give 2.5.
    const glm::vec3 q = PathLineDrawerCS::Interp(t, 0.25f);
    const float u = 0.25f;
    const glm::vec3 expected = 0.5f * ((-t[0] + 3.0f * t[1] - 3.0f * t[2] + t[3]) * (u * u * u) +
                                       (2.0f * t[0] - 5.0f * t[1] + 4.0f * t[2] - t[3]) * (u * u) +
                                       (-t[0] + t[2]) * u + 2.0f * t[1]);
    expectNear(q, expected, 1e-4f, "quarter point");
}

TEST(PathLineDrawerCSTest, ShortTablesAnswerWithoutReadingPastTheirEnd) {
    // A segment needs four points. An empty table gives the origin, and a shorter one gives its
    // second entry, which is where the path would begin.
    EXPECT_EQ(PathLineDrawerCS::Interp({}, 0.5f), glm::vec3(0));
    const std::vector<glm::vec3> three{{1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    EXPECT_EQ(PathLineDrawerCS::Interp(three, 0.5f), glm::vec3(2, 0, 0));
    // NaN fails ordinary comparisons and could slip past a clamp; it has to give the start of the
    // curve.
    EXPECT_EQ(PathLineDrawerCS::Interp(bendTable(), NAN), PathLineDrawerCS::Interp(bendTable(), 0));
}

TEST(PathLineDrawerCSTest, ControlPointTableMirrorsItsEnds) {
    const std::vector<glm::vec3> path{{0, 0, 0}, {100, 0, 20}, {200, 0, 0}, {300, 0, -50}};
    const auto table = PathLineDrawerCS::PathControlPointGenerator(path);
    ASSERT_EQ(table.size(), path.size() + 2);
    for (std::size_t i = 0; i < path.size(); ++i) EXPECT_EQ(table[i + 1], path[i]);
    // Mirroring makes the end tangent equal the first step: ((100, 0, 20) - (-100, 0, -20)) / 2 =
    // (100, 0, 20), so the curve leaves along its first leg.
    EXPECT_EQ(table.front(), glm::vec3(-100, 0, -20)) << "first + (first - second)";
    EXPECT_EQ(table.back(), glm::vec3(400, 0, -100)) << "last + (last - second to last)";
}

TEST(PathLineDrawerCSTest, ClosedChainClosesSmoothly) {
    // A square whose first point is repeated as its last, which is what marks a chain as closed.
    const std::vector<glm::vec3> loop{{0, 0, 0}, {100, 0, 0}, {100, 0, 100}, {0, 0, 100}, {0, 0, 0}};
    const auto table = PathLineDrawerCS::PathControlPointGenerator(loop);
    EXPECT_EQ(table.front(), loop[3]) << "before the first: the point before the last";
    EXPECT_EQ(table.back(), loop[1]) << "after the last: the point after the first";
    // The tangent where the loop closes is the same from both sides.
    const glm::vec3 atStart = PathLineDrawerCS::Interp(table, 0.001f) - PathLineDrawerCS::Interp(table, 0);
    const glm::vec3 atEnd = PathLineDrawerCS::Interp(table, 1) - PathLineDrawerCS::Interp(table, 0.999f);
    // Both normalised, so only direction is compared. On either side the tangent is ((100, 0, 0) -
    // (0, 0, 100)) / 2 = (50, 0, -50).
    EXPECT_NEAR(glm::dot(glm::normalize(atStart), glm::normalize(atEnd)), 1.0f, 1e-3f);

    std::vector<glm::vec3> almost = loop;
    almost.back() = {0, 0, 1e-6f};
    EXPECT_EQ(PathLineDrawerCS::PathControlPointGenerator(almost).front(), loop[3])
        << "points closer than 1e-5 count as equal";
    // A gap of 1e-3 is above the limit, so the front entry is mirrored again: (0, 0, 0) - (100, 0,
    // 0) = (-100, 0, 0).
    almost.back() = {0, 0, 1e-3f};
    EXPECT_EQ(PathLineDrawerCS::PathControlPointGenerator(almost).front(), glm::vec3(-100, 0, 0))
        << "an open chain keeps its mirrored end";
}

TEST(PathLineDrawerCSTest, PathLengthMeasuresTheCurve) {
    // The checkpoints are unevenly spaced, 1000 and then 2000 units, but lie on one line, so the
    // spacing must not change the length.
    const auto straight = PathLineDrawerCS::PathControlPointGenerator(
        std::vector<glm::vec3>{{0, 0, 0}, {1000, 0, 0}, {3000, 0, 0}});
    EXPECT_NEAR(PathLineDrawerCS::PathLength(straight), 3000.0f, 0.05f);
    // A quarter circle of radius 1000 through 11 points: length about 1570.8.
    std::vector<glm::vec3> arc;
    for (int i = 0; i <= 10; ++i) {
        // The angle goes from 0 to pi / 2 in ten steps, so the exact arc is 1000 * pi / 2 =
        // 1570.8. The tolerance allows for the spline not being a true circle.
        const float a = 1.5707963f * static_cast<float>(i) / 10.0f;
        arc.emplace_back(1000.0f * std::sin(a), 0.0f, 1000.0f * (1.0f - std::cos(a)));
    }
    EXPECT_NEAR(PathLineDrawerCS::PathLength(PathLineDrawerCS::PathControlPointGenerator(arc)), 1570.8f,
                2.0f);
}

TEST(PathLineDrawerCSTest, ResamplingSpacesTheCurveEvenly) {
    const auto table = bendTable();
    const float length = PathLineDrawerCS::PathLength(table);
    std::vector<glm::vec3> out;
    ASSERT_EQ(PathLineDrawerCS::ParameterizeCPs(table, out), Authoring::Done);
    // 50 steps need 51 samples, at indices 1 to 51, plus a control point at either end.
    ASSERT_EQ(out.size(), 53u);
    EXPECT_EQ(out[1], table[1]) << "starts at the first checkpoint";
    EXPECT_EQ(out[51], table[table.size() - 2]) << "ends at the last checkpoint";
    const float step = length / 50.0f;
    // The last pair checked is 49 and 50; the closing gap, which ends on the pinned last
    // checkpoint, is not measured.
    for (std::size_t i = 1; i + 1 < 51; ++i)
        EXPECT_NEAR(glm::distance(out[i], out[i + 1]), step, step * 0.01f) << "between samples " << i;
    // The spline parameter now follows the distance: t = 0.5 is half way along.
    const float half = PathLineDrawerCS::PathLength(std::vector<glm::vec3>(out.begin(), out.begin() + 28));
    // The first 28 entries hold indices 0 to 27, with 27 acting as the trailing control point. The
    // measured curve runs from 1 to 26, which is 25 of the 50 steps.
    EXPECT_NEAR(half / PathLineDrawerCS::PathLength(out), 0.5f, 0.02f);
}

TEST(PathLineDrawerCSTest, SortsCheckpointsAsStrings) {
    // Sorting only reorders raw pointers, so the objects are owned separately and stay in place.
    std::vector<std::unique_ptr<engine::GameObject>> owned;
    std::vector<engine::GameObject*> cps;
    for (const char* n : {"CP_11", "CP_10", "CP_100", "CP_09", "CP_01"}) {
        owned.push_back(std::make_unique<engine::GameObject>(n));
        cps.push_back(owned.back().get());
    }
    auto names = [&] {
        std::string s;
        for (auto* c : cps) s += c->name() + " ";
        return s;
    };
    // The range is half-open: the start index is included and the end index is not.
    PathLineDrawerCS::SortCPsbyName(cps, 1, 4);
    EXPECT_EQ(names(), "CP_11 CP_09 CP_10 CP_100 CP_01 ") << "only entries 1..3 move";
    // "CP_10" is a prefix of "CP_100" and so comes first, and "CP_100" precedes "CP_11" because
    // '0' < '1'. Names follow the road only while their numbers have the same number of digits.
    PathLineDrawerCS::SortCPsbyName(cps, 0, 5);
    EXPECT_EQ(names(), "CP_01 CP_09 CP_10 CP_100 CP_11 ") << "a hundredth checkpoint sorts after the tenth";
}

TEST(PathLineDrawerCSTest, AuthoringRunStoresTheResampledTableAndLength) {
    Group g;
    g.root->transform().setLocalPosition({0, 0, 0});
    // Out of order, with heights that the curve ignores.
    g.add("CP_03", {2000, 5, 100});
    g.add("CP_01", {0, 0, 0});
    g.add("CP_04", {3000, -3, 0});
    g.add("CP_02", {1000, 7, 100});
    ASSERT_EQ(g.drawer.SetCPValues(), Authoring::Done);
    const auto& t = g.drawer.Parameterized_CPPositions;
    ASSERT_EQ(t.size(), 53u);
    expectNear(t[1], {0, 0, 0}, 1e-4f, "first checkpoint");
    expectNear(t[51], {3000, 0, 0}, 1e-4f, "last checkpoint");
    for (const glm::vec3& p : t) EXPECT_EQ(p.y, 0.0f);
    for (std::size_t i = 1; i < 51; ++i) EXPECT_GT(t[i + 1].x, t[i].x) << "sorted by name, so along the road";
    // The stored length is measured on the resampled table, not on the original checkpoints.
    EXPECT_NEAR(g.drawer.fPathLength, PathLineDrawerCS::PathLength(t), 1e-3f);
    // The ends are 3000 apart and the curve swings 100 to the side, so the length lies slightly
    // above 3000.
    EXPECT_GT(g.drawer.fPathLength, 3000.0f);
    EXPECT_LT(g.drawer.fPathLength, 3100.0f);
}

TEST(PathLineDrawerCSTest, OverflowingWalkKeepsTheUnresampledTableAndTheOldLength) {
    // Near 4,000,000 neighbouring floats are 0.25 apart. The names are zero-padded up to CP_11 so
    // that string order matches the order along the road.
    Group g;
    // Far from the origin the curve's single-precision points jitter, the fine walk measures the
    // jitter as distance and runs out of sample slots.
    for (int i = 0; i <= 10; ++i)
        g.add("CP_" + std::string(i < 9 ? "0" : "") + std::to_string(i + 1),
              {4.0e6f + 300.0f * static_cast<float>(i), 0, 2.0e6f + 250.0f * static_cast<float>(i % 2)});
    // An arbitrary marker that shows the failed run does not touch the length.
    g.drawer.fPathLength = 1234;
    EXPECT_EQ(g.drawer.SetCPValues(), Authoring::SlotOverflow);
    EXPECT_EQ(g.drawer.fPathLength, 1234.0f);
    // 11 checkpoints plus two end points; a resampled table would hold 53 entries.
    EXPECT_EQ(g.drawer.Parameterized_CPPositions.size(), 13u)
        << "the control-point table of the 11 checkpoints";
}

TEST(PathLineDrawerCSTest, AuthoringNeedsTwoCheckpoints) {
    Group g;
    g.add("CP_01", {0, 0, 0});
    EXPECT_EQ(g.drawer.SetCPValues(), Authoring::TooFewCheckpoints);
    // A new component already holds 53 entries, so this size shows that nothing was written before
    // the run gave up.
    EXPECT_EQ(g.drawer.Parameterized_CPPositions.size(), 53u) << "left as it was";
}
