#pragma once
#include "engine/core/Fields.h"

namespace engine {

class Engine;
class GameObject;
class LoopTimer;

// The debug overlay (F1): the loop's timings, the scene tree, and the selected object's
// components with their reflected fields, live and editable.
class Inspector {
public:
    explicit Inspector(Engine& engine) : engine_(engine) {}

    bool visible() const { return visible_; }
    void setVisible(bool on) { visible_ = on; }
    void toggle() { visible_ = !visible_; }

    // The selected object while it is still in the scene, else null.
    GameObject* selected() const;
    void select(GameObject* object) { selected_ = object; }

    // Draws the overlay into the open GUI frame when visible.
    void draw(const LoopTimer& timer);

private:
    void drawTimings(const LoopTimer& timer) const;
    void drawNode(GameObject& object);
    void drawSelected(GameObject& object);

    Engine& engine_;
    bool visible_ = false;
    GameObject* selected_ = nullptr; // checked against the scene before every use
    FieldList fields_;               // reused for each component
};

} // namespace engine
