/*
 * Lays out a widget tree in front of a camera and turns pointer and key input into presses. Each
 * layout() fits the camera, walks the active children and refills shown_, the selectables that can
 * be used, in drawing order; hit testing, focus and looks all work from that list. update() lays
 * out before it reads input, and lateUpdate() lays out again so that changes made in between are
 * placed before looks are chosen.
 */
#include "engine/ui/UiRoot.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiSelectable.h"
#include "engine/ui/UiSlider.h"

#include <algorithm>

namespace engine {

namespace {
// Each widget laid out lies this much nearer the camera than the one before it in the tree, so later
// ones (children, later siblings) are drawn over earlier ones whatever order the renderer lists them in.
constexpr float kOrderStep = 0.01f;
} // namespace

void UiRoot::reflect(Fields& f) {
    f("referenceSize", referenceSize);
    f("uiCamera", uiCamera);
    f("planeDistance", planeDistance);
    f("overlays", overlays);
}

void UiRoot::awake() {
    if (!uiCamera) uiCamera = gameObject().getComponentInChildren<Camera>(true);
    if (uiCamera) {
        uiCamera->projection = CameraProjection::Orthographic;
        // The camera draws only the root's layer, so the whole tree has to be moved onto it.
        uiCamera->cullingMask = 1 << gameObject().layer();
        uiCamera->nearClip = 0.1f;
    }
    setLayers(gameObject());
    shown_.reserve(64);
    // Gives widgets their rectangles before the first update.
    layout();
}

// Includes inactive children, which layoutObject() passes over.
void UiRoot::setLayers(GameObject& o) {
    o.setLayer(gameObject().layer());
    for (const auto& c : o.children()) setLayers(*c);
}

void UiRoot::update() {
    layout();
    if (overlaid()) {
        // A press begun before the overlay came up must not become a click under it.
        pressed_ = nullptr;
        hovered_ = nullptr;
        focused_ = nullptr;
        return;
    }
    handlePointer();
    handleKeys();
}

bool UiRoot::overlaid() const {
    return std::any_of(overlays.begin(), overlays.end(),
                       [](const GameObject* o) { return o && o->activeInHierarchy(); });
}

void UiRoot::lateUpdate() {
    layout();
    showLooks();
}

// The visible area in UI units, with the origin at its centre.
UiWidget::Rect UiRoot::screen() const {
    const glm::vec2 half = screenPixels_ / pixelsPerUnit_ * 0.5f;
    return {-half, half};
}

glm::vec2 UiRoot::toUi(glm::vec2 p) const {
    return (p - screenPixels_ * 0.5f) / pixelsPerUnit_;
}

void UiRoot::placeCamera() {
    const ScreenInfo& s = engine().app().screen;
    screenPixels_ = glm::vec2(static_cast<float>(s.width), static_cast<float>(s.height));
    if (uiCamera) {
        const glm::vec4 r = uiCamera->rect;
        screenPixels_ *= glm::vec2(r.z, r.w);
    }
    // The smaller ratio wins, so the whole reference area stays visible. A reference of 1920 by
    // 1080 on 960 by 1080 pixels gives min(0.5, 1) = 0.5 pixels per unit and a view 1920 by 2160
    // units large.
    const glm::vec2 fit = screenPixels_ / glm::max(referenceSize, glm::vec2(1));
    // The floor keeps later divisions finite when the screen has no size.
    pixelsPerUnit_ = std::max(std::min(fit.x, fit.y), 1e-4f);
    if (uiCamera) {
        uiCamera->orthographicSize = screenPixels_.y / pixelsPerUnit_ * 0.5f;
        // Cameras cull by distance from the eye: the screen's corners lie farther off than the plane.
        uiCamera->farClip = planeDistance * 2 + glm::length(screenPixels_) / pixelsPerUnit_;
    }
}

void UiRoot::layout() {
    placeCamera();
    shown_.clear();
    laidOut_ = 0;
    const UiWidget::Rect whole = screen();
    for (const auto& c : gameObject().children())
        if (c->activeSelf()) layoutObject(*c, whole);
    // A selectable that was hidden, disabled or removed is no longer in the list. listed()
    // compares addresses only, so an old pointer is not followed here.
    if (!listed(pressed_)) pressed_ = nullptr;
    if (!listed(hovered_)) hovered_ = nullptr;
    if (!listed(focused_)) focused_ = nullptr;
}

// An object without an enabled UiWidget is not placed, and its children are laid out in the
// rectangle it was given.
void UiRoot::layoutObject(GameObject& o, const UiWidget::Rect& parent) {
    // Catches objects that joined the tree after awake().
    if (o.layer() != gameObject().layer()) o.setLayer(gameObject().layer());
    UiWidget::Rect rect = parent;
    if (auto* w = o.getComponent<UiWidget>(); w && w->enabled()) {
        rect = w->place(parent);
        w->rect_ = rect;
        w->pixelsPerUnit_ = pixelsPerUnit_;
        w->screenCentre_ = screenPixels_ * 0.5f;
        glm::vec2 at = rect.centre();
        if (auto* label = o.getComponent<UiLabel>()) {
            at = label->origin(rect.min, rect.max);
            label->apply();
        }
        if (auto* image = o.getComponent<UiImage>()) image->layout(rect.extent());
        if (auto* slider = o.getComponent<UiSlider>()) slider->shapeFill(rect.extent().x);
        // Only interactable ones are listed, so the rest cannot be hit or focused. They get their
        // look here because showLooks() goes through the list alone.
        if (auto* s = o.getComponent<UiSelectable>(); s && s->enabled()) {
            if (s->interactable)
                shown_.push_back(s);
            else
                s->showLook(UiSelectable::Look::Disabled);
        }
        const Transform& eye = uiCamera ? uiCamera->transform() : transform();
        // The counter runs over the whole tree: the first widget lies at planeDistance, the third
        // 0.02 nearer.
        const float distance = planeDistance - kOrderStep * static_cast<float>(laidOut_++);
        o.transform().setPosition(eye.position() + eye.right() * at.x + eye.up() * at.y +
                                  eye.forward() * distance);
        o.transform().setRotation(eye.rotation());
    }
    for (const auto& c : o.children())
        if (c->activeSelf()) layoutObject(*c, rect);
}

bool UiRoot::listed(const UiSelectable* s) const {
    return s && std::find(shown_.begin(), shown_.end(), s) != shown_.end();
}

UiSelectable* UiRoot::hit(glm::vec2 screenPixels) const {
    const glm::vec2 p = toUi(screenPixels);
    // Later in the tree is drawn on top.
    for (auto it = shown_.rbegin(); it != shown_.rend(); ++it)
        if (auto* w = (*it)->getComponent<UiWidget>(); w && w->rect().contains(p)) return *it;
    return nullptr;
}

void UiRoot::handlePointer() {
    const Input& in = engine().input();
    const glm::vec2 p = in.pointerPosition();
    // Handled before the release, so a press and release seen in the same frame still make a
    // click.
    if (in.pointerPressed()) {
        pressed_ = hit(p);
        focused_ = nullptr;
    }
    // While the pointer is held nothing is hovered, so dragging across other widgets does not
    // light them up.
    hovered_ = in.pointerHeld() ? nullptr : hit(p);
    if (in.pointerReleased()) {
        UiSelectable* s = pressed_;
        // Cleared before press(), whose handlers can run other code. Releasing outside the pressed
        // widget drops the click.
        pressed_ = nullptr;
        if (s && hit(p) == s) s->press();
    }
}

void UiRoot::handleKeys() {
    const Input& in = engine().input();
    if (shown_.empty()) return;
    // Tab can start the focus; the arrows only move one that exists.
    const bool next = in.getKeyDown(Key::Tab) || (focused_ && in.getKeyDown(Key::Down));
    const bool previous = focused_ && in.getKeyDown(Key::Up);
    if (next || previous) {
        const auto at = std::find(shown_.begin(), shown_.end(), focused_);
        const auto n = static_cast<std::ptrdiff_t>(shown_.size());
        // With no focus, next starts from -1 and so lands on the first entry.
        std::ptrdiff_t i = at == shown_.end() ? (next ? -1 : 0) : at - shown_.begin();
        // In C++ the remainder of a negative number is negative, hence the added n. With 3
        // entries, going back from 0 gives -1, then 2; going on from 2 gives 0.
        i = ((i + (next ? 1 : -1)) % n + n) % n;
        focused_ = shown_[static_cast<std::size_t>(i)];
    } else if (focused_ && in.getKeyDown(Key::Return)) {
        focused_->press();
    }
}

void UiRoot::showLooks() {
    for (UiSelectable* s : shown_) {
        // The pressed look goes while the pointer is off the widget, as a release there would not
        // click.
        const bool held = s == pressed_ && hit(engine().input().pointerPosition()) == s;
        s->showLook(held                             ? UiSelectable::Look::Pressed
                    : s == hovered_ || s == focused_ ? UiSelectable::Look::Hover
                                                     : UiSelectable::Look::Normal);
    }
}

} // namespace engine
