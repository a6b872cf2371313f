/*
 * Loads the patch templates into a headless engine and checks that centre line, ground, pits and
 * drawn road agree with each other. SetUp fills patches with the loaded roots, and tests read
 * curve tables and meshes straight from those. For physics, place puts an instance into the scene,
 * linecasts probe it, and the test destroys it before the next patch is laid.
 */
#include "engine/app/EngineComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/Project.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneFile.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshFilter.h"
#include "game/common/GameComponents.h"
#include "game/track/PathLineDrawerCS.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace fs = std::filesystem;
using lanechase::PathLineDrawerCS;

namespace {

// Bit 9 stands for layer 9, the layer the pit floors are on and the dig boxes must stay off.
constexpr std::uint32_t kGroundMask = 1u << 9;

// The stretch of x a pit covers: world x for a placed patch, x from the patch origin for a loaded
// template.
struct Pit {
    float fromX, toX;
};

// Every patch template of the game, each placed in its own headless scene.
class PatchTemplatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        e.log().setSink(nullptr);
        e.project() = engine::Project::load(fs::path(LANECHASE_SOURCE_DIR) / "content/project.json");
        // Both sets of components are registered before loading, since the templates hold engine
        // colliders and meshes as well as game components.
        engine::registerEngineComponents(e.registry());
        lanechase::registerGameComponents(e.registry());
        for (const auto& entry :
             fs::directory_iterator(fs::path(LANECHASE_SOURCE_DIR) / "content/templates")) {
            // Patch templates stand alone; others may build on templates this test does not load.
            if (entry.path().extension() != ".json" || !entry.path().filename().string().starts_with("Patch"))
                continue;
            auto root = engine::SceneFile(e).loadTemplate(entry.path());
            // The order of a directory listing is unspecified, so tests must not rely on positions
            // in patches. A root without checkpoints is freed at the end of the loop body.
            if (root->findChild("CheckPoints")) patches.push_back(std::move(root));
        }
    }

    // Lays the patch at x and returns the instance.
    engine::GameObject& place(const engine::GameObject& patch, float x) {
        engine::GameObject& o = e.scene().instantiate(patch, {x, 0, 0}, glm::quat(1, 0, 0, 0));
        // Steps the engine once with the patch in the scene before a test probes it. The caller
        // has to destroy the instance before placing another.
        e.frame(0.02f);
        return o;
    }

    // Walks the whole tree, root included, and turns each dig box into a range of x. A box at x =
    // 6200 with centre 0 and size 300 gives 6050 to 6350. Rotation and scale are not applied, so
    // the boxes must be unscaled and lie along the axes.
    static std::vector<Pit> pitsOf(const engine::GameObject& o) {
        std::vector<Pit> pits;
        const std::function<void(const engine::GameObject&)> walk = [&](const engine::GameObject& g) {
            if (g.compareTag("dig"))
                if (auto* box = g.getComponent<engine::BoxCollider>()) {
                    const float x = g.transform().position().x + box->center.x;
                    pits.push_back({x - box->size.x / 2, x + box->size.x / 2});
                }
            for (const auto& c : g.children()) walk(*c);
        };
        walk(o);
        return pits;
    }

    // Declared before patches so that it is destroyed after them: the loaded objects go while
    // their engine still exists.
    engine::Engine e;
    std::vector<std::unique_ptr<engine::GameObject>> patches;
};

} // namespace

TEST_F(PatchTemplatesTest, AStartPatchAndAPoolOfAtLeastSixWithTwoPits) {
    std::vector<std::string> names;
    int withPits = 0;
    for (const auto& p : patches) {
        names.push_back(p->name());
        if (!pitsOf(*p).empty()) ++withPits;
    }
    // Seven is the start patch plus a pool of six.
    EXPECT_GE(patches.size(), 7u);
    EXPECT_GE(withPits, 2);
    EXPECT_NE(std::find(names.begin(), names.end(), "PatchStart"), names.end());
}

TEST_F(PatchTemplatesTest, CentreLinesJoinAt3000AndCarryAuthoredTables) {
    for (const auto& p : patches) {
        SCOPED_TRACE(p->name());
        EXPECT_EQ(p->transform().position(), glm::vec3(0));
        int groups = 0;
        // Matches part of the name, so a second group called CheckPoints2 would be counted too.
        for (const auto& c : p->children())
            if (c->name().find("CheckPoints") != std::string::npos) ++groups;
        EXPECT_EQ(groups, 1);
        const auto* drawer = p->findChild("CheckPoints")->getComponent<PathLineDrawerCS>();
        ASSERT_NE(drawer, nullptr);
        const auto& t = drawer->Parameterized_CPPositions;
        // Entries 1 to 51 run from the start of the curve to its end, with one extra entry on
        // either side. The size is asserted before t[51] is read.
        ASSERT_EQ(t.size(), 53u);
        EXPECT_EQ(t[1], glm::vec3(0));
        EXPECT_NEAR(t[51].x, 3000.0f, 1e-3f);
        EXPECT_NEAR(t[51].z, 0.0f, 1e-3f);
        EXPECT_NEAR(drawer->fPathLength, PathLineDrawerCS::PathLength(t), 0.05f);
        // The heading at both ends runs along +x, so patches meet without a kink.
        for (float at : {0.0f, 1.0f}) {
            // The heading is the difference of two samples 0.002 apart. At 0 and 1 one of them
            // lies just outside the curve, so Interp must accept that.
            const glm::vec3 d =
                PathLineDrawerCS::Interp(t, at + 0.001f) - PathLineDrawerCS::Interp(t, at - 0.001f);
            EXPECT_GT(d.x, 0.0f) << at;
            // Allows at most 2 units sideways for 100 forward.
            EXPECT_NEAR(d.z / d.x, 0.0f, 0.02f) << at;
        }
    }
}

TEST_F(PatchTemplatesTest, GroundCoversTheLanesExceptOverPits) {
    for (const auto& p : patches) {
        SCOPED_TRACE(p->name());
        engine::GameObject& placed = place(*p, 6000);
        const auto& t =
            p->findChild("CheckPoints")->getComponent<PathLineDrawerCS>()->Parameterized_CPPositions;
        const std::vector<Pit> pits = pitsOf(placed);
        // Takes 401 samples, about 7.5 units apart on a curve 3000 long.
        for (int i = 0; i <= 400; ++i) {
            const float at = static_cast<float>(i) / 400.0f;
            // The table comes from the unplaced template, so the placing offset of 6000 is added
            // by hand; the pits were read from the instance and already include it.
            const glm::vec3 c = PathLineDrawerCS::Interp(t, at) + glm::vec3(6000, 0, 0);
            const glm::vec3 d = glm::normalize(PathLineDrawerCS::Interp(t, at + 0.001f) -
                                               PathLineDrawerCS::Interp(t, at - 0.001f));
            // The heading turned a quarter in the ground plane: heading (1, 0, 0) gives side (0,
            // 0, 1), so the rider's lanes follow the bends while the element lanes keep to world
            // z.
            const glm::vec3 side(-d.z, 0, d.x);
            // The element lanes (world z -15, 0, 15) and the rider's lanes (20 across the road).
            for (const glm::vec3& probe :
                 {c + glm::vec3(0, 0, -15), c, c + glm::vec3(0, 0, 15), c + side * 20.0f, c - side * 20.0f}) {
                bool overPit = false, nearEdge = false;
                for (const Pit& pit : pits) {
                    overPit |= probe.x > pit.fromX && probe.x < pit.toX;
                    nearEdge |= std::fabs(probe.x - pit.fromX) < 1 || std::fabs(probe.x - pit.toX) < 1;
                }
                // Within 1 unit of an edge, rounding could decide whether ground is hit, so those
                // probes are skipped. With an edge at 6050, x = 6049.5 is skipped and 6049 is
                // tested.
                if (nearEdge) continue;
                engine::RaycastHit hit;
                const bool found = e.physics().linecast(probe + glm::vec3(0, 20, 0),
                                                        probe + glm::vec3(0, -100, 0), hit, kGroundMask);
                if (overPit) {
                    EXPECT_FALSE(found) << "a hole at x = " << probe.x;
                } else {
                    ASSERT_TRUE(found) << "ground at " << probe.x << ", " << probe.z;
                    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
                }
            }
        }
        // Without this the next patch would lie on the same spot, and the old ground would close
        // its holes.
        e.scene().destroy(placed);
        e.frame(0.02f);
    }
}

TEST_F(PatchTemplatesTest, PitsHoldADigBoxAndAFloorThatIsOffUntilSwitchedOn) {
    for (const auto& p : patches) {
        if (pitsOf(*p).empty()) continue;
        SCOPED_TRACE(p->name());
        engine::GameObject& placed = place(*p, 3000);
        std::vector<engine::GameObject*> digs, floors;
        // The search covers the scene, so finding exactly one dig box also limits each patch to
        // one pit.
        e.scene().findAllWithTag("dig", digs);
        e.scene().findAllWithTag("floor", floors);
        ASSERT_EQ(digs.size(), 1u);
        ASSERT_EQ(floors.size(), 1u);
        auto* dig = digs[0]->getComponent<engine::BoxCollider>();
        EXPECT_FALSE(dig->isTrigger) << "the front probe hears of the hole as the start of a collision";
        EXPECT_TRUE(dig->enabled());
        EXPECT_NE(digs[0]->layer(), 9) << "the ground probes must not see the hole";
        // The front probe rides 4.5 above the rider, who stands 0.6 above the road.
        const float top = digs[0]->transform().position().y + dig->center.y + dig->size.y / 2;
        const float bottom = top - dig->size.y;
        // The probe is at 0.6 + 4.5 = 5.1, so the box must reach higher than that to be met, and
        // below road level at its lower end.
        EXPECT_GT(top, 0.6f + 4.5f);
        EXPECT_LT(bottom, 0.0f);
        // The rider's lanes lie 20 to either side of the centre, 40 in all.
        EXPECT_GE(dig->size.z, 40.0f) << "across every lane";

        auto* floor = floors[0]->getComponent<engine::Collider>();
        ASSERT_NE(floor, nullptr);
        EXPECT_FALSE(floor->enabled()) << "off until the ghost power-up switches it on";
        EXPECT_EQ(floors[0]->layer(), 9);
        const glm::vec3 middle = digs[0]->transform().position();
        engine::RaycastHit hit;
        // The same line is cast twice with only the floor's switch changed in between, so the
        // later hit must come from the floor.
        EXPECT_FALSE(
            e.physics().linecast({middle.x, 20, middle.z}, {middle.x, -100, middle.z}, hit, kGroundMask));
        floor->setEnabled(true);
        e.frame(0.02f);
        ASSERT_TRUE(
            e.physics().linecast({middle.x, 20, middle.z}, {middle.x, -100, middle.z}, hit, kGroundMask))
            << "a ghost rider runs across";
        // The floor must be level with the road, or the rider would meet a step at the edge.
        EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
        e.scene().destroy(placed);
        e.frame(0.02f);
    }
}

TEST_F(PatchTemplatesTest, TheDrawnRoadFollowsTheCurveAndOpensOverEachPit) {
    for (const auto& p : patches) {
        SCOPED_TRACE(p->name());
        const engine::GameObject* road = p->findChild("Road");
        ASSERT_NE(road, nullptr);
        const auto& t =
            p->findChild("CheckPoints")->getComponent<PathLineDrawerCS>()->Parameterized_CPPositions;
        std::vector<const engine::MeshFilter*> surfaces;
        for (const auto& c : road->children())
            if (c->name().rfind("Surface_", 0) == 0)
                surfaces.push_back(c->getComponent<engine::MeshFilter>());
        // Each pit cuts the road once: no pit leaves one surface, one pit leaves two.
        ASSERT_EQ(surfaces.size(), pitsOf(*p).size() + 1);
        for (const engine::MeshFilter* s : surfaces) {
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->mesh.kind, engine::MeshKind::Road);
            // 30 to either side leaves 10 units of road beyond the outer lanes at 20.
            EXPECT_FLOAT_EQ(s->mesh.halfWidth, 30.0f);
            ASSERT_GE(s->mesh.points.size(), 2u);
            // Every point of the drawn centre line lies on the curve (the pieces end 1 unit past it).
            for (const glm::vec3& q : s->mesh.points) {
                float nearest = INFINITY;
                // The 601 samples are about 5 units apart, so even a point exactly on the curve
                // can be 2.5 from the nearest one. The limit of 3 allows for that; fewer samples
                // would need a wider limit.
                for (int i = 0; i <= 600; ++i)
                    nearest = std::min(nearest, glm::distance(q, PathLineDrawerCS::Interp(t, i / 600.0f)));
                EXPECT_LT(nearest, 3.0f) << q.x << ", " << q.z;
            }
        }
    }
}
