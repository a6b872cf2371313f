// The character-preview scene as the game loads it with --scene.
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Project.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneFile.h"
#include "engine/core/TemplateLibrary.h"
#include "engine/core/Transform.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/setpieces/PlayManager.h"
#include "game/setpieces/PlayMove.h"
#include "tests/game/setpieces/UtilitiesRig.h"

#include <filesystem>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Installs the template loader before loading the scene, so that templates named there can be
// resolved, and runs one frame so that the components have started before a test looks them up.
struct PreviewScene : ::testing::Test {
    utilitiestest::Rig rig;
    void SetUp() override {
        const fs::path content = fs::path(LANECHASE_SOURCE_DIR) / "content";
        rig.e.project() = engine::Project::load(content / "project.json");
        // The loader outlives SetUp, so it copies content, which is a local, and reaches the
        // engine through this. A name without a file gives null and no load is tried.
        rig.e.templates().setLoader(
            [this, content](std::string_view name) -> std::unique_ptr<engine::GameObject> {
                const fs::path file = content / "templates" / (std::string(name) + ".json");
                if (!fs::exists(file)) return nullptr;
                return engine::SceneFile(rig.e).loadTemplate(file);
            });
        engine::guiSystem(rig.e);
        engine::SceneFile(rig.e).loadScene(content / "scenes" / "preview.json");
        rig.frame();
    }
};

TEST_F(PreviewScene, EveryCharacterOfTheGroupKnowsTheSevenStatesAndTheButtonsStepThem) {
    engine::GameObject* manager = rig.e.scene().find("PlayManager");
    ASSERT_NE(manager, nullptr);
    auto* play = manager->getComponent<lanechase::PlayManager>();
    ASSERT_NE(play, nullptr);
    EXPECT_GE(play->playerGroup.size(), 2u);
    // The seven passes check states 0 to 6; the last call to next wraps around, which the check
    // for 0 after the loop confirms.
    for (int i = 0; i < 7; ++i) {
        for (engine::Animator* a : play->playerGroup) EXPECT_EQ(a->currentStateName(), play->currentName());
        play->next();
    }
    EXPECT_EQ(play->current(), 0);
    // Read last, so that the log covers the scene load as well as all the steps.
    EXPECT_FALSE(rig.e.log().contains("EXCEPTION"));
    EXPECT_FALSE(rig.e.log().contains("unknown"));
}

TEST_F(PreviewScene, AClickOnTheGroundSendsTheWalkerThereAndItStopsShort) {
    engine::GameObject* walker = rig.e.scene().find("Walker");
    ASSERT_NE(walker, nullptr);
    auto* move = walker->getComponent<lanechase::PlayMove>();
    engine::Camera* camera = engine::Camera::main(rig.e);
    ASSERT_NE(camera, nullptr);
    // Five units is well outside the stopping reach of 1.2, so the walker has to move.
    const glm::vec3 target = walker->transform().position() + glm::vec3{5, 0, 0};
    const glm::vec2 screen(camera->worldToScreenPoint(target));
    rig.e.input().pointerDown(screen);
    rig.frame();
    rig.e.input().pointerUp(screen);
    EXPECT_NEAR(glm::distance(move->destPoint, target), 0, 0.1);
    // Four seconds at 60 frames a second. At the 3 units a second seen in PlayMoveTest, the 3.8
    // units to the stopping point take about 1.3 s.
    for (int i = 0; i < 240; ++i) rig.frame();
    const float left = glm::distance(walker->transform().position(), move->destPoint);
    EXPECT_LE(left, 1.2f + 1e-3f);
    // The lower bound shows that it stopped short and did not walk on to the target: overshooting
    // the reach by one 0.05 step would still leave about 1.15.
    EXPECT_GT(left, 1.0f);
    EXPECT_NEAR(walker->transform().position().y, 0, 0.02); // kept on the ground
}

} // namespace
