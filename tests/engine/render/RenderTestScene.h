#pragma once
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <string>
#include <vector>

namespace rendertest {

// A headless engine with a silent log and helpers to place cameras and boxes.
struct RenderTestScene {
    engine::Engine e;
    RenderTestScene() { e.log().setSink(nullptr); }

    engine::Camera& camera(const std::string& name, glm::vec3 position, glm::vec3 euler = glm::vec3(0)) {
        engine::GameObject& o = e.scene().createObject(name);
        o.transform().setPosition(position);
        o.transform().setEulerAngles(euler);
        return o.addComponent<engine::Camera>();
    }

    // A drawn box with a collider of the same size.
    engine::GameObject& box(const std::string& name, glm::vec3 position, glm::vec3 size = glm::vec3(1),
                            int layer = 0) {
        engine::GameObject& o = e.scene().createObject(name);
        o.setLayer(layer);
        o.transform().setPosition(position);
        auto& filter = o.addComponent<engine::MeshFilter>();
        filter.mesh.kind = engine::MeshKind::Box;
        filter.mesh.size = size;
        filter.rebuild();
        o.addComponent<engine::MeshRenderer>();
        o.addComponent<engine::BoxCollider>().size = size;
        return o;
    }

    // Names of what the camera draws now, sorted.
    static std::vector<std::string> visibleNames(const engine::Camera& camera) {
        std::vector<engine::MeshRenderer*> visible;
        camera.visibleRenderers(visible);
        std::vector<std::string> names;
        for (const auto* r : visible) names.push_back(r->gameObject().name());
        std::sort(names.begin(), names.end());
        return names;
    }
};

} // namespace rendertest
