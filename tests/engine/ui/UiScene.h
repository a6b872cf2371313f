// A widget tree built in code: a root with its camera, and helpers to hang widgets on it.
#pragma once
#include "engine/app/EngineComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCheckBox.h"
#include "engine/ui/UiEvents.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiWidget.h"
#include "tests/support/Journal.h"

#include <string>
#include <utility>
#include <vector>

namespace uitest {

struct UiScene {
    engine::Engine e;
    engine::GameObject* rootObject = nullptr;
    engine::UiRoot* root = nullptr;
    engine::GameObject* anchor = nullptr;

    // Builds root, camera and anchor as a chain of parent and child. The screen size is set before
    // anything is laid out, and UiRoot is added last, when the camera and the anchor below it
    // already exist.
    explicit UiScene(int width = 540, int height = 960) {
        testsupport::quiet(e);
        engine::registerEngineComponents(e.registry());
        e.app().screen.width = width;
        e.app().screen.height = height;
        rootObject = &e.scene().createObject("UI Root (2D)");
        rootObject->setLayer(5);
        rootObject->transform().setPosition({0, -1000, 0});
        auto& cam = e.scene().createObject("Camera", rootObject);
        cam.addComponent<engine::Camera>();
        anchor = &e.scene().createObject("Anchor", &cam);
        // A full stretch with a size of zero makes the anchor span its parent with no inset, so
        // widgets hung on it are placed against the real screen edges.
        anchor->addComponent<engine::UiWidget>().stretch = {1, 1};
        anchor->getComponent<engine::UiWidget>()->size = {0, 0};
        root = &rootObject->addComponent<engine::UiRoot>();
    }

    // The pivot equals the anchor, so position is the offset between matching points of widget and
    // parent. With an anchor of {1, 1} and a position of {-10, -10}, the top right corner lies 10
    // units in from the parent's top right corner.
    engine::GameObject& widget(engine::GameObject& parent, const std::string& name, glm::vec2 size,
                               glm::vec2 anchorAt = glm::vec2(0.5f), glm::vec2 position = glm::vec2(0)) {
        auto& o = e.scene().createObject(name, &parent);
        auto& w = o.addComponent<engine::UiWidget>();
        w.size = size;
        w.anchor = anchorAt;
        w.pivot = anchorAt;
        w.position = position;
        return o;
    }

    // The centre of a widget on the screen, in pixels from the bottom left.
    glm::vec2 centreOf(const engine::GameObject& o) {
        // Lays the tree out first, so widgets added or changed since the last frame are measured
        // where they are now.
        root->layout();
        return o.getComponent<engine::UiWidget>()->screenRect().centre();
    }

    void frame() { e.frame(1.0f / 60); }
    // Each pointer helper runs a frame after its event, so one event is handled before a test
    // sends the next.
    void press(glm::vec2 p) {
        e.input().pointerDown(p);
        frame();
    }
    void moveTo(glm::vec2 p) {
        e.input().pointerMove(p);
        frame();
    }
    void release(glm::vec2 p) {
        e.input().pointerUp(p);
        frame();
    }
    // Down and up fall in separate frames, so the key is held for one whole frame.
    void key(engine::Key k) {
        e.input().keyDown(k);
        frame();
        e.input().keyUp(k);
        frame();
    }
};

// Writes down what the toolkit tells the object it sits on.
class Listener : public engine::Component, public engine::UiClickHandler, public engine::UiCheckHandler {
    ENGINE_COMPONENT(Listener)
public:
    int clicks = 0;
    // Borrowed from the test, which must keep it alive while changes can be reported. When null,
    // check changes are ignored.
    std::vector<std::pair<std::string, bool>>* changes = nullptr;
    void onClick() override { ++clicks; }
    void onCheckChanged(engine::UiCheckBox& box, bool checked) override {
        if (changes) changes->emplace_back(box.gameObject().name(), checked);
    }
};

} // namespace uitest
