#pragma once
#include "engine/core/Component.h"

#include <string>

namespace engine {

class GameObject;

// A 3D button: when the primary pointer is released over this object's collider (or a child's), it
// calls `method` on `target` through sendMessage; without a target, on its own object. What was
// touched is the first collider on the button's layer seen under the point by the cameras that draw
// that layer, the camera drawn last (on top) asked first.
class TapControl : public Component {
    ENGINE_COMPONENT(TapControl)
public:
    GameObject* target = nullptr;
    // A scene path for the target, found at start: how a button in a template reaches an object of
    // the scene it is placed in.
    std::string targetPath;
    std::string method;

    void reflect(Fields& f) override;
    void start() override;
    void update() override;

    // Whether a release at this screen point (pixels from the bottom left) would press it.
    bool isUnder(glm::vec2 screen) const;
    int presses() const { return presses_; }

private:
    int presses_ = 0;
};

} // namespace engine
