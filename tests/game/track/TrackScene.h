#pragma once
#include "engine/app/EngineComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/TemplateLibrary.h"
#include "game/common/GameComponents.h"
#include "game/track/CheckPointsMainCS.h"
#include "game/track/PatchesRandomizerCS.h"
#include "game/track/PathLineDrawerCS.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace tracktest {

// Moves "Player" along the path every physics tick, as the runner controller does: the new
// distance on the current patch comes from the path, the position from its mid point.
class PathWalker : public engine::Component {
    ENGINE_COMPONENT(PathWalker)
public:
    float speed = 40;    // units per physics tick
    float distance = 50; // along the current patch
    int ticks = 0;
    void fixedUpdate() override {
        auto* path = getComponent<lanechase::CheckPointsMainCS>();
        distance = path->SetNextMidPointandRotation(distance, speed);
        const glm::vec2 mid = path->getCurrentMidPoint();
        transform().setPosition({mid.x, 0, mid.y});
        ++ticks;
    }
};

// A headless engine with the game's components, patch templates built in code and a "Player"
// carrying the checkpoint path and the patch randomizer.
struct TrackScene {
    engine::Engine e;
    engine::GameObject* player = nullptr;
    lanechase::CheckPointsMainCS* path = nullptr;
    lanechase::PatchesRandomizerCS* patches = nullptr;

    TrackScene() {
        e.log().setSink(nullptr);
        e.log().setCapture(true);
        engine::registerEngineComponents(e.registry());
        lanechase::registerGameComponents(e.registry());
    }

    // A patch template whose checkpoint group holds an authored table: straight from (0, 0) to
    // (3000, 0), or bent `bend` units to the side at its middle.
    engine::GameObject& addPatchTemplate(const std::string& name, float bend = 0) {
        auto root = std::make_unique<engine::GameObject>(name);
        engine::GameObject& group = root->createChild("CheckPoints");
        auto& drawer = group.addComponent<lanechase::PathLineDrawerCS>();
        std::vector<glm::vec3> samples;
        for (int i = 0; i <= 50; ++i) {
            const float x = 60.0f * static_cast<float>(i);
            samples.emplace_back(x, 0.0f, bend * 0.5f * (1.0f - std::cos(2.0f * 3.14159265f * x / 3000.0f)));
        }
        drawer.Parameterized_CPPositions = lanechase::PathLineDrawerCS::PathControlPointGenerator(samples);
        drawer.fPathLength = lanechase::PathLineDrawerCS::PathLength(drawer.Parameterized_CPPositions);
        return e.templates().add(name, std::move(root));
    }

    // "Player" with the path and the randomizer, started by one frame.
    void buildPlayer(engine::GameObject& start, std::vector<engine::GameObject*> pool, bool walk = false) {
        player = &e.scene().createObject("Player");
        path = &player->addComponent<lanechase::CheckPointsMainCS>();
        patches = &player->addComponent<lanechase::PatchesRandomizerCS>();
        patches->startPatchTemplate = &start;
        patches->patchesTemplates = std::move(pool);
        if (walk) player->addComponent<PathWalker>();
        e.frame(0);
    }

    // Patches in the scene (roots with a checkpoint group), destroyed ones left out.
    int livePatches() {
        int n = 0;
        for (const auto& r : e.scene().roots())
            if (!r->isDestroyed() && r->findChild("CheckPoints")) ++n;
        return n;
    }

    static float lengthOf(const engine::GameObject& patch) {
        return patch.findChild("CheckPoints")->getComponent<lanechase::PathLineDrawerCS>()->fPathLength;
    }
};

} // namespace tracktest
