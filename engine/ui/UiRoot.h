#pragma once
#include "engine/core/Component.h"
#include "engine/ui/UiWidget.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine {

class Camera;
class UiCheckBox;
class UiSelectable;

// The top of a widget tree ("UI Root (2D)"). The screen is `referenceSize` UI units scaled to fit
// (a 540 x 960 layout fills a portrait phone and stands centred, full height, on a landscape
// screen); widgets anchored to the screen's edges follow the real edges. The child camera
// (`uiCamera`, the first Camera below the root when unset) looks at the tree orthographically and
// the whole tree is drawn on the root's layer. Every frame tick the root lays the tree out and turns
// the pointer and keys into clicks: a click is a press and a release inside the same button; Tab and
// the up and down arrows move the keyboard focus between the buttons that are shown, Return presses
// the focused one. While one of the `overlays` (panels other cameras draw over the UI) is shown, the
// tree takes no pointer or key input. Headless, layout and hit tests are the same as on screen.
class UiRoot : public Component {
    ENGINE_COMPONENT(UiRoot)
public:
    glm::vec2 referenceSize{540, 960};
    Camera* uiCamera = nullptr;
    float planeDistance = 100;         // how far in front of the camera the tree lies
    std::vector<GameObject*> overlays; // while one is shown, the taps and keys are its, not the tree's

    UiRoot() = default;
    // A copy starts with no press, hover or focus of its own.
    UiRoot(const UiRoot& o)
        : Component(o), referenceSize(o.referenceSize), uiCamera(o.uiCamera), planeDistance(o.planeDistance),
          overlays(o.overlays) {}

    void reflect(Fields& f) override;
    void awake() override;
    void update() override;
    void lateUpdate() override;

    // The screen in UI units, centred on the origin.
    UiWidget::Rect screen() const;
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    glm::vec2 toUi(glm::vec2 screenPixels) const;
    // The topmost shown, interactable button or check box at a screen point; null for none.
    UiSelectable* hit(glm::vec2 screenPixels) const;
    UiSelectable* focused() const { return focused_; }
    UiSelectable* pressed() const { return pressed_; }
    // Lays the tree out now (the frame tick does it; tests and the replay may need it sooner).
    void layout();

    // Every check box below the root, shown or not.
    template <class F> void eachCheckBox(F&& f) const { visitBoxes(gameObject(), f); }

private:
    template <class F> static void visitBoxes(const GameObject& o, F& f);
    void layoutObject(GameObject& o, const UiWidget::Rect& parent);
    void placeCamera();
    void handlePointer();
    void handleKeys();
    bool listed(const UiSelectable* s) const;
    bool overlaid() const;
    void showLooks();
    void setLayers(GameObject& o);

    float pixelsPerUnit_ = 1;
    glm::vec2 screenPixels_{0};
    std::vector<UiSelectable*> shown_; // interactable selectables in draw order, rebuilt by each layout
    int laidOut_ = 0;                  // widgets placed so far by the layout under way
    UiSelectable* pressed_ = nullptr;
    UiSelectable* hovered_ = nullptr;
    UiSelectable* focused_ = nullptr;
};

} // namespace engine

#include "engine/core/GameObject.h"
#include "engine/ui/UiCheckBox.h"

template <class F> void engine::UiRoot::visitBoxes(const GameObject& o, F& f) {
    if (auto* box = o.getComponent<UiCheckBox>()) f(*box);
    for (const auto& c : o.children()) visitBoxes(*c, f);
}
