#pragma once
// A bare engine with the game's components, layers, tags and quality levels, for the castle zone
// components: a main camera, a sun, and a probe a test moves through a trigger volume.
#include "engine/app/EngineComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Project.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/LightSource.h"
#include "engine/render/RenderScene.h"
#include "game/common/GameComponents.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace zonetest {

inline constexpr float kFrame = 1.0f / 60;

// The quality levels of content/project.json by how many pixel lights they allow.
inline constexpr int kNoPixelLights = 0;  // "Fastest"
inline constexpr int kOnePixelLight = 1;  // "Simple"
inline constexpr int kTwoPixelLights = 2; // "Good"

struct ZoneRig {
    engine::Engine e;

    ZoneRig() {
        e.log().setSink(nullptr);
        e.log().setCapture(true);
        e.project() =
            engine::Project::load(std::filesystem::path(LANECHASE_SOURCE_DIR) / "content" / "project.json");
        e.time().fixedDeltaTime = e.project().fixedDeltaTime;
        engine::registerEngineComponents(e.registry());
        lanechase::registerGameComponents(e.registry());
        quality() = engine::QualitySettings(e.project().qualityLevels, e.project().defaultQuality);
    }
    engine::QualitySettings& quality() { return engine::renderScene(e).quality(); }
    engine::GameObject& object(std::string_view name) { return e.scene().createObject(std::string(name)); }
    void frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) e.frame(dt);
    }
    engine::LightSource& light(engine::GameObject& o, float intensity) {
        auto& l = o.addComponent<engine::LightSource>();
        l.intensity = intensity;
        return l;
    }
    // A trigger volume 4 units wide at the origin.
    engine::GameObject& volume(std::string_view name) {
        engine::GameObject& v = object(name);
        auto& box = v.addComponent<engine::BoxCollider>();
        box.isTrigger = true;
        box.size = {4, 4, 4};
        return v;
    }
    // A moving collider parked far from every volume.
    engine::GameObject& probe() {
        engine::GameObject& p = object("probe");
        p.transform().setPosition({-1000, 0, 0});
        p.addComponent<engine::BoxCollider>().size = {1, 1, 1};
        p.addComponent<engine::Rigidbody>();
        return p;
    }
    void moveTo(engine::GameObject& p, float x) {
        p.transform().setPosition({x, 0, 0});
        e.frame(kFrame);
    }
};

} // namespace zonetest
