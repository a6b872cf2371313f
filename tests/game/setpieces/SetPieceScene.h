#pragma once
// A bare engine with the game's components, layers and tags, a one-second test tone, and a probe
// that a test moves through a prop's trigger volume the way the rider's colliders pass it.
#include "engine/app/EngineComponents.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Project.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/common/GameComponents.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace setpiecetest {

inline constexpr float kTick = 0.02f; // one physics tick a frame

struct SetPieceScene {
    engine::Engine e;

    SetPieceScene() {
        e.log().setSink(nullptr);
        e.log().setCapture(true);
        e.project() =
            engine::Project::load(std::filesystem::path(LANECHASE_SOURCE_DIR) / "content" / "project.json");
        e.time().fixedDeltaTime = e.project().fixedDeltaTime;
        engine::registerEngineComponents(e.registry());
        lanechase::registerGameComponents(e.registry());
        engine::audio(e).addClip("tone",
                                 engine::AudioClip::fromFloat(std::vector<float>(22050, 0.25f), 1, 22050));
    }
    engine::GameObject& object(std::string_view name) { return e.scene().createObject(std::string(name)); }
    void frames(int n, float dt = kTick) {
        for (int i = 0; i < n; ++i) e.frame(dt);
    }

    // A trigger volume of the given size on the object.
    static void volume(engine::GameObject& o, glm::vec3 size) {
        auto& box = o.addComponent<engine::BoxCollider>();
        box.isTrigger = true;
        box.size = size;
    }
    // A moving probe with a name and a tag, parked far from everything.
    engine::GameObject& probe(std::string_view name, std::string_view tag = "Untagged") {
        engine::GameObject& p = object(name);
        p.setTag(std::string(tag));
        p.transform().setPosition({-1000, 0, 0});
        p.addComponent<engine::BoxCollider>().size = {2, 2, 2};
        p.addComponent<engine::Rigidbody>();
        return p;
    }
    engine::AudioSource& sound(engine::GameObject& o, bool loop = false) {
        auto& s = o.addComponent<engine::AudioSource>();
        s.clip = "tone";
        s.loop = loop;
        return s;
    }
    // Puts the probe at x and runs one frame (one physics tick sees it there).
    void moveTo(engine::GameObject& p, float x) {
        p.transform().setPosition({x, 0, 0});
        e.frame(kTick);
    }
};

} // namespace setpiecetest
