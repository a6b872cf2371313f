#pragma once
#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace engine {
class LightSource;
class Transform;
class MeshRenderer;
} // namespace engine

namespace lanechase {

// The pursuer's roof light: spins its object about its own up axis, the turn per physics tick easing
// from 0 towards 8 degrees, and flashes the red and the blue lamp in turn, with an optional point
// light taking the colour of the lit lamp.
class SirenRotateCS : public engine::Component {
    ENGINE_COMPONENT(SirenRotateCS)
public:
    float fFlashInterval = 0.25f;           // seconds each lamp stays lit
    engine::MeshRenderer* mrRed = nullptr;  // the red lamp
    engine::MeshRenderer* mrBlue = nullptr; // the blue lamp
    engine::LightSource* lFlash = nullptr;  // a point light taking the lit lamp's colour
    glm::vec4 v4RedColour{1, 0.08f, 0.08f, 1};
    glm::vec4 v4BlueColour{0.1f, 0.3f, 1, 1};
    float fDimFactor = 0.2f; // brightness of the unlit lamp
    float fFlashClock = 0;   // seconds into the current flash
    bool bRedLit = true;     // which lamp is lit

    void reflect(engine::Fields& f) override;
    void start() override;
    void fixedUpdate() override;
    void update() override;

private:
    void showFlash();

    engine::Transform* tBackgroundRotation = nullptr; // its own object, taken at start
    float fBackgroundRotateValue = 0;                 // current turn per physics tick, degrees
};

} // namespace lanechase
