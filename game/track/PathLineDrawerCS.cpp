/*
 * Turns the checkpoints grouped under a patch into a smooth curve of evenly spaced points.
 * SetCurrentPatchCPs drives the work: it orders the child objects, flattens their positions, adds
 * a control point at each end and passes the table to ParameterizeCPs, which walks the curve and
 * returns the resampled table. The length is then measured on that table, not on the raw
 * checkpoints. The walk and both measurements evaluate the curve through Interp, so a change there
 * alters spacing and length together. The helpers are static and keep no state; only the driver
 * writes the component's fields.
 */
#include "game/track/PathLineDrawerCS.h"
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace lanechase {

namespace {
// Two points count as one when closer than this (squared distance), for closed chains.
constexpr float kSamePointSq = 1e-10f;
// Parameter step of the arc-length walk: about a million curve evaluations per patch.
constexpr float kWalkStep = 0.000001f;
} // namespace

void PathLineDrawerCS::reflect(engine::Fields& f) {
    f("Parameterized_CPPositions", Parameterized_CPPositions);
    f("fPathLength", fPathLength);
}

PathLineDrawerCS::Authoring PathLineDrawerCS::SetCurrentPatchCPs() {
    std::vector<engine::GameObject*> cps;
    cps.reserve(static_cast<std::size_t>(gameObject().childCount()));
    for (const auto& c : gameObject().children()) cps.push_back(c.get());
    // Names decide the order along the road; the order of the children in the group has no effect.
    SortCPsbyName(cps, 0, static_cast<int>(cps.size()));
    if (cps.size() < 2) return Authoring::TooFewCheckpoints;

    std::vector<glm::vec3> points;
    points.reserve(cps.size());
    for (engine::GameObject* cp : cps) {
        glm::vec3 p = cp->transform().position();
        // Height is dropped, so spacing and length are measured in the ground plane and a raised
        // checkpoint does not lengthen the path.
        p.y = 0;
        points.push_back(p);
    }
    // The field is overwritten before the walk, which reads it as its input. Two checkpoints
    // already give four entries, the fewest ParameterizeCPs accepts, so past this point only an
    // overflow can stop the run.
    Parameterized_CPPositions = PathControlPointGenerator(points);
    std::vector<glm::vec3> resampled;
    const Authoring result = ParameterizeCPs(Parameterized_CPPositions, resampled);
    if (result != Authoring::Done) return result;
    Parameterized_CPPositions = std::move(resampled);
    fPathLength = PathLength(Parameterized_CPPositions);
    return Authoring::Done;
}

std::vector<engine::GameObject*>& PathLineDrawerCS::SortCPsbyName(std::vector<engine::GameObject*>& CPs,
                                                                  int startIndex, int endIndex) {
    const int size = static_cast<int>(CPs.size());
    startIndex = std::clamp(startIndex, 0, size);
    endIndex = std::clamp(endIndex, startIndex, size);
    // Lookups go through this copy because the slots of CPs are overwritten while the names are
    // being matched.
    const std::vector<engine::GameObject*> original(CPs.begin() + startIndex, CPs.begin() + endIndex);
    std::vector<std::string> names;
    names.reserve(original.size());
    for (engine::GameObject* cp : original) names.push_back(cp->name());
    std::sort(names.begin(), names.end());
    int slot = startIndex;
    for (const std::string& name : names) {
        // The first entry with the name, so a duplicated name repeats that checkpoint.
        const auto it = std::find_if(original.begin(), original.end(),
                                     [&](engine::GameObject* cp) { return cp->name() == name; });
        CPs[static_cast<std::size_t>(slot++)] = *it;
    }
    return CPs;
}

// Adds one control point before and one after the path, since the spline only runs between the
// second and the second-to-last entry. Each extra point mirrors its neighbour across the end: x
// values 0 and 100 become -100, 0, 100, 200. An empty path gives two zero points, a single point
// is repeated three times.
std::vector<glm::vec3> PathLineDrawerCS::PathControlPointGenerator(std::span<const glm::vec3> path) {
    const std::size_t k = path.size();
    std::vector<glm::vec3> table(k + 2, glm::vec3(0));
    if (k == 0) return table;
    std::copy(path.begin(), path.end(), table.begin() + 1);
    if (k == 1) {
        table[0] = table[2] = table[1];
        return table;
    }
    table[0] = table[1] + (table[1] - table[2]);
    table[k + 1] = table[k] + (table[k] - table[k - 1]);
    const glm::vec3 gap = table[1] - table[k];
    // When the first and last points coincide the chain is a loop, so the extra points are taken
    // from the opposite end and the curve keeps its direction across the seam.
    if (glm::dot(gap, gap) < kSamePointSq) {
        table[0] = table[k - 1];
        table[k + 1] = table[2];
    }
    return table;
}

PathLineDrawerCS::Authoring PathLineDrawerCS::ParameterizeCPs(std::span<const glm::vec3> pts,
                                                              std::vector<glm::vec3>& out) {
    if (pts.size() < 4) return Authoring::TooFewCheckpoints;
    // 51 points enclose 50 gaps: a curve of length 3000 gives a step of 60.
    const float step = PathLength(pts) / static_cast<float>(kSampleSlots - 1);
    std::vector<glm::vec3> samples(kSampleSlots, glm::vec3(0));
    samples[0] = pts[1];
    glm::vec3 previous = pts[1];
    float accumulated = 0;
    int write = 1;
    for (float t = 0; t <= 1.0f; t += kWalkStep) {
        const glm::vec3 p = Interp(pts, t);
        accumulated += glm::distance(previous, p);
        if (accumulated >= step) {
            // Slot 0 is filled beforehand, so 50 crossings fill slots 1 to 50 and a 51st gives up
            // here, before writing past the vector.
            if (write >= kSampleSlots) return Authoring::SlotOverflow;
            samples[static_cast<std::size_t>(write++)] = p;
            // The overshoot is dropped rather than carried over, so each gap is a trace longer
            // than the step.
            accumulated = 0;
        }
        previous = p;
    }
    // The walk covers a little more than the polyline measured for `step`, so every slot before
    // the last holds a sample; the last is the last checkpoint.
    samples[kSampleSlots - 1] = pts[pts.size() - 2];
    out = PathControlPointGenerator(samples);
    return Authoring::Done;
}

float PathLineDrawerCS::PathLength(std::span<const glm::vec3> pathPoints) {
    // Twenty chords per table entry, 1060 for a table of 53. Chords cut corners, so the sum comes
    // out slightly below the true curve length.
    const int samples = 20 * static_cast<int>(pathPoints.size());
    if (samples == 0) return 0;
    float length = 0;
    glm::vec3 previous = Interp(pathPoints, 0);
    for (int j = 1; j <= samples; ++j) {
        const glm::vec3 p = Interp(pathPoints, static_cast<float>(j) / static_cast<float>(samples));
        length += glm::distance(previous, p);
        previous = p;
    }
    return length;
}

// Uniform Catmull-Rom evaluation: t = 0 gives the second entry, t = 1 the second-to-last. With 53
// entries there are 50 sections, so t = 0.5 gives i = 25 and u = 0, which is exactly pts[26].
glm::vec3 PathLineDrawerCS::Interp(std::span<const glm::vec3> pts, float t) {
    const int n = static_cast<int>(pts.size());
    // Tables too short for a spline segment answer their first point (or the origin when empty).
    if (n < 4) return n == 0 ? glm::vec3(0) : pts[static_cast<std::size_t>(std::min(1, n - 1))];
    // Clamped to [0, 2]: parameters past 1 extrapolate the last segment; NaN counts as 0.
    const float tc = t > 0 ? std::min(t, 2.0f) : 0.0f;
    const int sections = n - 3;
    // The cap keeps i + 3 inside the table. At t = 1 with 53 entries, 50 becomes 49 and u becomes
    // 1, the end of the last section.
    const int i = std::min(static_cast<int>(std::floor(tc * static_cast<float>(sections))), n - 4);
    const float u = tc * static_cast<float>(sections) - static_cast<float>(i);
    const glm::vec3& a = pts[static_cast<std::size_t>(i)];
    const glm::vec3& b = pts[static_cast<std::size_t>(i + 1)];
    const glm::vec3& c = pts[static_cast<std::size_t>(i + 2)];
    const glm::vec3& d = pts[static_cast<std::size_t>(i + 3)];
    return 0.5f * ((-a + 3.0f * b - 3.0f * c + d) * (u * u * u) +
                   (2.0f * a - 5.0f * b + 4.0f * c - d) * (u * u) + (-a + c) * u + 2.0f * b);
}

const char* authoringText(PathLineDrawerCS::Authoring result) {
    switch (result) {
    case PathLineDrawerCS::Authoring::Done:
        return "done";
    case PathLineDrawerCS::Authoring::TooFewCheckpoints:
        return "the checkpoint group needs at least two checkpoints";
    case PathLineDrawerCS::Authoring::SlotOverflow:
        // The 51 is kSampleSlots written out by hand, so the two must change together.
        return "the arc-length walk overflowed its 51 sample slots";
    }
    return "unknown";
}

} // namespace lanechase
