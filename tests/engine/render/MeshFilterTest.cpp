#include "engine/render/MeshFilter.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using engine::GameObject;
using engine::MeshFilter;
using engine::MeshKind;

struct MeshFilterJoinTest : ::testing::Test {
    engine::Engine e;
    void SetUp() override { e.log().setSink(nullptr); }

    static std::unique_ptr<GameObject> boxTemplate(glm::vec3 size, bool active) {
        auto t = std::make_unique<GameObject>("Crate");
        t->setActive(active);
        auto& f = t->addComponent<MeshFilter>();
        f.mesh.kind = MeshKind::Box;
        f.mesh.size = size;
        return t;
    }
};

// An object that joins inactive has its mesh at once, so showing it during play builds nothing; it
// shares the mesh of an active object with the same parameters.
TEST_F(MeshFilterJoinTest, AnInactiveObjectHasItsSharedMeshFromTheMomentItJoins) {
    GameObject shown("Shown");
    shown.addComponent<MeshFilter>().mesh.size = glm::vec3(2);
    GameObject hidden("Hidden");
    hidden.setActive(false);
    hidden.addComponent<MeshFilter>().mesh.size = glm::vec3(2);
    const auto& a = e.scene().instantiate(shown).getComponent<MeshFilter>()->meshHandle();
    GameObject& hiddenCopy = e.scene().instantiate(hidden);
    auto* filter = hiddenCopy.getComponent<MeshFilter>();
    const auto held = filter->meshHandle();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held, a) << "same parameters, one mesh";
    EXPECT_EQ(held->positions.size(), 24u);
    hiddenCopy.setActive(true);
    EXPECT_EQ(filter->meshHandle(), held) << "waking keeps the mesh built when it joined";
}

// A scene file may change a template copy's parameters before it joins: the copy builds from its
// own parameters, never the template's mesh.
TEST_F(MeshFilterJoinTest, ACopyChangedBeforeJoiningBuildsFromItsOwnParameters) {
    for (bool active : {true, false}) {
        const auto tmpl = boxTemplate(glm::vec3(1), active);
        ASSERT_NE(tmpl->getComponent<MeshFilter>()->meshHandle(), nullptr);
        std::unique_ptr<GameObject> copy = engine::cloneObject(*tmpl);
        copy->getComponent<MeshFilter>()->mesh.size = glm::vec3(4, 2, 6);
        GameObject& live = e.scene().adopt(std::move(copy));
        const engine::Bounds b = live.getComponent<MeshFilter>()->localBounds();
        EXPECT_EQ(b.max - b.min, glm::vec3(4, 2, 6)) << (active ? "active" : "inactive");
    }
}

// The ground collider takes the drawn mesh when its object joins, so an object first shown during
// play brings its ground along without building it then.
TEST_F(MeshFilterJoinTest, AMeshColliderWithoutVerticesTakesTheMeshWhenItsObjectJoins) {
    const auto tmpl = boxTemplate(glm::vec3(3), false);
    tmpl->addComponent<engine::MeshCollider>();
    GameObject& live = e.scene().instantiate(*tmpl);
    auto* collider = live.getComponent<engine::MeshCollider>();
    EXPECT_EQ(collider->vertices.size(), 24u);
    EXPECT_EQ(collider->triangles.size(), 36u);
    live.transform().setPosition({0, 0, 10});
    live.setActive(true);
    engine::RaycastHit hit;
    ASSERT_TRUE(e.physics().raycast({0, 10, 10}, {0, -1, 0}, hit, 20.0f));
    EXPECT_EQ(hit.gameObject(), &live);
    EXPECT_NEAR(hit.point.y, 1.5f, 1e-4f);
}

} // namespace
